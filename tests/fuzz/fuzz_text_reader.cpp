// The line reader against the byte-by-byte reference reader, on any bytes.
// The input is: one byte of flags, four bytes of read-error offset, eight
// read limits, then the file. Flag 1 repeats the file past the first read
// boundary; flag 2 makes the read fail at the offset (modulo the file size).
// Each call cycles to the next limit (1 to 256); both readers must give the
// same status, length and bytes on every call, to one call past their end.
// Then the pieces that start with a character the flags choose, handed out
// by next_line_starting(), must be those of the reference reader, and the
// reader's copy up to a zero byte and letter count must agree with theirs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/byte_text_reader.h"
#include "tests/support/memory_disk.h"

using fuzz_support::check;

namespace {

constexpr std::size_t kHeader = 1 + 4 + 8;
constexpr std::size_t kReadBoundary = platform::TextReader::kBlock;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const std::uint8_t flags = data[0];
  std::uint32_t error_offset = 0;
  std::memcpy(&error_offset, data + 1, 4);
  const std::uint8_t* limits = data + 5;
  std::string file(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  if ((flags & 1) != 0 && !file.empty()) {
    const std::string piece = file;
    while (file.size() < kReadBoundary + piece.size()) file += piece;
  }
  const std::size_t error_at =
      (flags & 2) != 0 ? error_offset % (file.size() + 1) : std::string::npos;

  test_support::MemoryDisk fast_disk(file, error_at);
  test_support::MemoryDisk oracle_disk(file, error_at);
  platform::TextReader fast(fast_disk, fast_disk.file());
  test_support::ByteTextReader oracle(oracle_disk, oracle_disk.file());
  char got[257];
  char want[257];
  int calls_after_end = 0;
  for (std::size_t call = 0; calls_after_end < 2; ++call) {
    const std::size_t limit = std::size_t{limits[call % 8]} + 1;
    std::size_t got_length = 0;
    std::size_t want_length = 0;
    const auto status = fast.read_line(got, limit, &got_length);
    const auto expected = oracle.read_line(want, limit, &want_length);
    check(status == expected, "the readers differ in status");
    check(got_length == want_length, "the readers differ in length");
    check(std::memcmp(got, want, got_length + 1) == 0, "the readers differ in bytes");
    if (status != platform::TextReader::Status::kLine) ++calls_after_end;
  }

  // The pieces that hold characters and start with a wanted one, all read
  // with the first limit: wanted are the first characters whose top four
  // bits are those of the flags byte.
  const auto wanted = [flags](char first) {
    return (static_cast<unsigned char>(first) & 0xF0) == (flags & 0xF0);
  };
  const std::size_t limit = std::size_t{limits[0]} + 1;
  test_support::MemoryDisk starting_disk(file, error_at);
  test_support::MemoryDisk filtered_disk(file, error_at);
  platform::TextReader starting(starting_disk, starting_disk.file());
  test_support::ByteTextReader filtered(filtered_disk, filtered_disk.file());
  for (calls_after_end = 0; calls_after_end < 2;) {
    platform::TextReader::Line piece;
    const auto status = starting.next_line_starting(limit, wanted, &piece);
    auto expected = platform::TextReader::Status::kLine;
    std::size_t want_length = 0;
    std::size_t characters = 0;
    for (;;) {
      expected = filtered.read_line(want, limit, &want_length);
      if (expected != platform::TextReader::Status::kLine) break;
      characters = want_length - (want_length > 0 && want[want_length - 1] == '\n' ? 1 : 0);
      if (characters > 0 && wanted(want[0])) break;
    }
    check(status == expected, "the filtered readers differ in status");
    if (status != platform::TextReader::Status::kLine) {
      ++calls_after_end;
      continue;
    }
    check(piece.length == characters && piece.size() == want_length,
          "the filtered readers differ in length");
    check(std::memcmp(piece.text, want, characters) == 0, "the filtered readers differ in bytes");
    // The helpers that look sixteen bytes at a time, whatever lies behind
    // the piece, against a byte at a time.
    std::size_t before_zero = 0;
    while (before_zero < characters && want[before_zero] != '\0') ++before_zero;
    std::vector<char> copy(characters + platform::TextReader::kCopySlack);
    check(platform::TextReader::copy_before_zero(piece, 0, copy.data()) == before_zero &&
              std::memcmp(copy.data(), want, before_zero) == 0,
          "the copy stops elsewhere than at the zero byte");
    std::size_t letters = 0;
    while (letters < characters && platform::is_letter(want[letters])) ++letters;
    check(platform::TextReader::leading_letters(piece) == letters,
          "the first word's letters are counted otherwise");
  }
  return 0;
}
