// Outside text (a file name, an argument, a line of a file) as the programs'
// own messages show it: nothing in it may act on the terminal that shows
// the message, neither move the cursor nor set the clipboard or the title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How many bytes from `at` make one control that a terminal acts on: 1 for
// a C0 control or DEL, 2 for a C1 control in its UTF-8 form (C2 80 to
// C2 9F), 0 when none starts there. A lone byte from 80 to 9F is left to
// the code page: in the DOS code page it is a letter.
// Inline: every finding a check prints is looked over by it (docs/speed.md).
inline std::size_t terminal_control_size(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) return 1;
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

// Whether the byte at `at` belongs to such a control.
bool in_terminal_control(std::string_view text, std::size_t at);

// Whether any such control is in `text`.
bool contains_terminal_control(std::string_view text);

// `text` with each byte of such a control as \xHH; every other byte as it
// is, so that a text without one reads as before.
std::string escape_terminal_controls(std::string_view text);
void append_escaping_terminal_controls(std::string& out, std::string_view text);

}  // namespace platform
