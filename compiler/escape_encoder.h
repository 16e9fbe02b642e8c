// The escaped form of a text for a language source line: the inverse of the
// escape decoding (escape_decoder.h), which gives the text back exactly.
#pragma once

#include <string>
#include <string_view>

namespace compiler {

enum class TextKind {
  kMessage,  // an 'L' line: a blank is a blank (one at the end is escaped, so no editor loses it)
  kAnsi,     // an 'A' line: the text ends at the first blank, so every blank is escaped
};

enum class Style {
  kReadable,  // control bytes as escapes, C1 controls in UTF-8 form too
  kCompact,   // as short as the line that gave the text: control bytes as they are
};

// The escaped form of `bytes` for a source line: the escape decoding gives
// `bytes` back exactly. Numeric escapes take every digit that follows them,
// so a digit behind one is escaped too, or the other base is used. In the
// compact style a CR at the end is written as it is, followed by a ';' that
// keeps it from pairing with the line feed.
std::string escape_text(std::string_view bytes, TextKind kind, Style style = Style::kReadable);
// The same, appended to `out`.
void append_escaped(std::string& out, std::string_view bytes, TextKind kind,
                    Style style = Style::kReadable);

// `value` in hexadecimal (base 16) or octal, without leading zeros, in the
// letters a numeric escape takes.
std::string lower_case_digits(unsigned value, int base);

}  // namespace compiler
