// Character classes and letter case as the programs apply them: ASCII only,
// whatever the locale, so that a byte from 128 up is never a letter, a digit
// or white space. Inline, because every input line runs through them byte by
// byte.
#pragma once

namespace platform {

// Blank: space or tab, stepped over where an argument starts.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
// White space as the "C" locale has it: blank, line feed, vertical tab, form
// feed or carriage return.
inline bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
// Either case at once: setting bit 5 turns an upper-case letter into its
// lower-case one and no other byte into a letter.
inline bool is_letter(char c) {
  return static_cast<unsigned char>(static_cast<unsigned char>(c | 0x20) - 'a') < 26;
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
inline bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters change case; every other byte stays as it is.
inline char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
inline char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace platform
