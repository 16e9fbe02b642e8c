#include "compiler/escape_decoder.h"

#include "compiler/number_scan.h"

namespace compiler {

std::size_t decode_escapes(char* text, int* wide_numbers) {
  const char* read = text;
  char* write = text;
  bool escaped = false;
  for (;;) {
    const char c = *read;
    if (c == '\0' || c == '\n') break;
    if (!escaped) {
      if (c == ';') break;
      if (c == '\\') {
        escaped = true;
      } else {
        *write++ = c;
      }
      ++read;
      continue;
    }
    escaped = false;
    int base = 0;
    switch (c) {
      case 'n': *write++ = '\n'; break;
      case 'r': *write++ = '\r'; break;
      case 'b': *write++ = ' '; break;
      case 'x':
      case 'X': base = 16; break;
      case '0': base = 8; break;
      default: *write++ = c; break;  // '\\', ';' and any other: the character itself
    }
    ++read;
    if (base != 0) {
      // The number takes every digit that follows; with no digit at all the
      // escape stands for a zero byte and nothing more is consumed. Either
      // way at least two characters were read for the one byte written.
      const LongConversion number = convert_long(read, base);
      if (wide_numbers != nullptr && (number.value < 0 || number.value > 0xFF)) ++*wide_numbers;
      *write++ = static_cast<char>(static_cast<unsigned char>(number.value & 0xFF));
      read = number.end;
    }
  }
  *write = '\0';
  return static_cast<std::size_t>(write - text);
}

}  // namespace compiler
