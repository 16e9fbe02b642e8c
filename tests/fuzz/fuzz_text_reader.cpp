// The line reader against the byte-by-byte reference reader, on any bytes.
// The input is: one byte of flags, four bytes of read-error offset, eight
// read limits, then the file. Flag 1 repeats the file past the 64 KiB read
// boundary; flag 2 makes the read fail at the offset (modulo the file size).
// Each call cycles to the next limit (1 to 256); both readers must give the
// same status, length and bytes on every call, to one call past their end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/text_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/byte_text_reader.h"
#include "tests/support/memory_disk.h"

using fuzz_support::check;

namespace {

constexpr std::size_t kHeader = 1 + 4 + 8;
constexpr std::size_t kReadBoundary = 64 * 1024;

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
  return 0;
}
