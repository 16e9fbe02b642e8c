// A comment "; cvtool: ignore CV210" keeps check from reporting that code
// on the next line, a finding that states the verdict included: the check
// then says on purpose less than the program does. The verdict targets
// compare the two only on inputs without such a comment.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cvtool/check/silencing.h"

namespace fuzz_support {

// Whether a line of `data` starts with a comment that silences some code.
// Lines are taken between line feeds; a line longer than a program reads at
// once is one line here, which may find a comment the check does not take.
inline bool holds_silencing_comment(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const auto comment = cvtool::read_silencing_comment(text.substr(start, end - start));
    if (comment && !comment->codes.empty()) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace fuzz_support
