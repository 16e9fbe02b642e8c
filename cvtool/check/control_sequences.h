// The bytes of a message that act on the caller's terminal rather than show
// a character: control bytes and ANSI sequences. A translation that loses an
// ESC or changes a colour shows the rest of its text on a screen that looks
// otherwise than the reference's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

// The control sequences of `text` in order: each ANSI sequence (ESC [, its
// parameters and its final byte) as one, every other control byte (below
// 0x20, or 0x7F) alone. The line feed that ends a text, blanks after it or
// not, is none: it is compared on its own.
std::vector<std::string> control_sequences(std::string_view text);

// Appends the control sequences of `text`, each followed by a zero byte: two
// messages act alike on the terminal exactly when these are equal.
void append_control_signature(std::string& signatures, std::string_view text);

// "no control sequence", "the control sequence "\x07"", "the control
// sequences "\x1B[1;33m" "\r"".
std::string name_controls(const std::vector<std::string>& controls);

// What the terminal gets otherwise from `translation` than from
// `reference`, at the first sequence that differs; empty when they agree.
std::string control_difference(const std::vector<std::string>& reference,
                               const std::vector<std::string>& translation);

}  // namespace cvtool
