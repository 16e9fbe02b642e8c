// Escape decoding of message and ANSI texts, in place.
#pragma once

#include <cstddef>

namespace compiler {

// Decodes the zero-terminated `text` in place and returns the number of
// decoded bytes (zero bytes produced by escapes included). Decoding stops at
// the zero byte, at a line feed, or at a ';' that is not escaped (the rest of
// the line is a comment); a zero byte is written behind the decoded bytes.
// The decoded text is never longer than the text it came from.
// `wide_numbers`, when given, is increased by one for each numeric escape
// whose value is more than a byte holds, of which only the low 8 bits are
// written.
std::size_t decode_escapes(char* text, int* wide_numbers = nullptr);

}  // namespace compiler
