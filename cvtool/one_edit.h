// Whether one word is another mistyped once, for naming what was meant:
// a keyword for a configuration line, a verb or option for a command line.
#pragma once

#include <string_view>

namespace cvtool {

// Whether the two differ by exactly one insertion, deletion, substitution
// or swap of neighbouring letters, ASCII letter case ignored.
bool one_edit_apart(std::string_view a, std::string_view b);

}  // namespace cvtool
