// The escape decoder on any text. Invariants beyond "no crash": the result
// is never longer than the text up to its first zero byte, a zero byte ends
// the decoded bytes, and nothing behind that zero byte is touched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compiler/escape_decoder.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz_support::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> original(data, data + size);
  original.push_back('\0');
  std::vector<char> text = original;
  const std::size_t decoded = compiler::decode_escapes(text.data());
  check(decoded <= std::strlen(original.data()), "the decoded text grew");
  check(text[decoded] == '\0', "no zero byte behind the decoded bytes");
  for (std::size_t at = decoded + 1; at < text.size(); ++at) {
    check(text[at] == original[at], "a byte behind the decoded text changed");
  }
  return 0;
}
