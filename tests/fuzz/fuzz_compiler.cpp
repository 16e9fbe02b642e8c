// The language source reader followed by the writer. Each input becomes a
// source file; an accepted source is written twice.
//
// Invariants beyond "no crash", for every accepted source:
// - the file is F + 4N + S + 4T + 4U + PS + AB bytes long, and its counts are
//   those of the tables and within the capacities;
// - the message fixups start at 0 and increase strictly, each message being
//   zero-terminated inside the message characters, the last one ending at S;
// - every product fixup points at a zero-terminated name inside the product
//   characters (or is 0 when there are none);
// - the ANSI entries fill exactly AB bytes;
// - the two files are byte-identical, and no temporary file is left.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compiler/language_file_writer.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "platform/disk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::check;
using fuzz_support::exists;
using fuzz_support::read_all;

std::FILE* sink = nullptr;

// Reads the file back, section by section, and checks every invariant.
class FileCheck {
 public:
  explicit FileCheck(const std::string& bytes) : bytes_(bytes) {}

  void run(const compiler::LanguageTables& tables) {
    const long n = count(compiler::kMessagePointerCount);
    const long s = count(compiler::kMessageMemorySize);
    check(n == tables.message_count && s == tables.message_bytes_used, "message counts");
    const std::size_t fixups = position_;
    skip(4 * n);
    const std::size_t characters = position_;
    skip(s);
    long expected = 0;
    for (long i = 0; i < n; ++i) {
      const long fixup = fixup_at(fixups + 4 * i);
      check(fixup == expected, "message fixups are not back to back from 0");
      expected = string_end(characters, s, fixup) + 1;
    }
    check(expected == s, "the last message does not end the message characters");

    const long t = count(compiler::kRemapTableSize);
    check(t == tables.terminal_remap_count, "terminal remap count");
    skip(4 * t);
    const long u = count(compiler::kRemapTableSize);
    check(u == tables.unattended_remap_count, "unattended remap count");
    skip(4 * u);

    check(count(256) == 256, "product count is not 256");
    const long ps = count(compiler::kProductMemorySize);
    check(ps == tables.product_bytes_used, "product bytes");
    const std::size_t product_fixups = position_;
    skip(4 * 256);
    const std::size_t product_characters = position_;
    skip(ps);
    for (int code = 0; code < 256; ++code) {
      const long fixup = fixup_at(product_fixups + 4 * code);
      if (ps == 0) {
        check(fixup == 0, "a product fixup without product characters");
      } else {
        string_end(product_characters, ps, fixup);
      }
    }

    const long a = count(compiler::kAnsiTableSize);
    const long ab = count(compiler::kAnsiTableSize);
    check(a == tables.ansi_entry_count && ab == tables.ansi_bytes_used, "ANSI counts");
    long walked = 0;
    for (long entry = 0; entry < a; ++entry) {
      check(walked + 3 <= ab, "ANSI entries overrun their bytes");
      walked += 3 + static_cast<unsigned char>(bytes_[position_ + walked + 2]);
    }
    check(walked == ab, "ANSI entries do not fill their bytes");
    skip(ab);
    check(position_ == bytes_.size(), "the file is longer than its sections");
  }

 private:
  void skip(long bytes) {
    check(bytes >= 0 && position_ + bytes <= bytes_.size(),
          "the file is shorter than its sections");
    position_ += bytes;
  }
  // A 16-bit count, checked against its capacity.
  long count(long capacity) {
    skip(2);
    const long value = static_cast<unsigned char>(bytes_[position_ - 2]) |
                       static_cast<unsigned char>(bytes_[position_ - 1]) << 8;
    check(value <= capacity, "a count beyond its capacity");
    return value;
  }
  long fixup_at(std::size_t at) const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= std::uint32_t{static_cast<unsigned char>(bytes_[at + i])} << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  // Offset of the zero byte that ends the string at `fixup` in the section.
  long string_end(std::size_t section, long size, long fixup) const {
    check(fixup >= 0 && fixup < size, "a fixup outside its section");
    for (long at = fixup; at < size; ++at) {
      if (bytes_[section + at] == '\0') return at;
    }
    check(false, "a string without its zero byte");
    return size;
  }

  const std::string& bytes_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_scratch_folder("corvane-fuzz-compiler");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::write_all("Source.Src", data, size);
  fuzz_support::UnsyncedDisk disk;
  compiler::HeapMemory memory;
  compiler::LanguageTables tables;
  check(compiler::create_language_tables(tables, memory, sink), "tables not created");
  const int read = compiler::read_language_source(disk, "Source.Src", tables, sink);
  check(read <= 0, "a positive read result");
  if (read != 0) return 0;

  std::remove("First.Lng");
  std::remove("Second.Lng");
  check(compiler::write_language_file(disk, "First.Lng", tables, sink) == 0, "first write failed");
  check(compiler::write_language_file(disk, "Second.Lng", tables, sink) == 0,
        "second write failed");
  const std::string first = read_all("First.Lng");
  check(first == read_all("Second.Lng"), "two writes of the same tables differ");
  check(!fuzz_support::temporary_file_left(), "a temporary file was left");
  FileCheck(first).run(tables);
  return 0;
}
