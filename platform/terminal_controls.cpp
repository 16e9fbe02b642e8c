/*
 * Finds and escapes terminal controls by asking terminal_control_size() at each position, so the
 * header alone decides what counts as one.
 */
#include "platform/terminal_controls.h"

namespace platform {

bool in_terminal_control(std::string_view text, std::size_t at) {
  // The second test catches the 9B of C2 9B, where no control starts but one is under way.
  return terminal_control_size(text, at) != 0 ||
         (at > 0 && terminal_control_size(text, at - 1) == 2);
}

bool contains_terminal_control(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (terminal_control_size(text, at) != 0) return true;
  }
  return false;
}

std::string escape_terminal_controls(std::string_view text) {
  std::string shown;
  append_escaping_terminal_controls(shown, text);
  return shown;
}

void append_escaping_terminal_controls(std::string& out, std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t control = terminal_control_size(text, at);
    if (control == 0) {
      out += text[at++];
      continue;
    }
    for (; control > 0; --control, ++at) {
      // Unsigned, because a negative char would index before kHexDigits; 0x9B gives '9' and 'B'.
      const auto byte = static_cast<unsigned char>(text[at]);
      const char escape[4] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
      out.append(escape, 4);
    }
  }
}

}  // namespace platform
