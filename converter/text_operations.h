// Small operations on configuration texts: stepping over blanks and putting
// directory names into the one form the mailer expects (capitalised words,
// a single trailing backslash or slash).
#pragma once

#include <string>

namespace converter {

// The character classes sit here, inline, because every configuration line
// runs through them byte by byte.

// Blank: space or tab, stepped over where an argument starts.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
// White space: blank, line feed, vertical tab, form feed or carriage return,
// dropped from the end of directory texts.
inline bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Letter: ASCII A to Z and a to z only; bytes from 128 up are not letters.
inline bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// ASCII letters change case; every other byte stays as it is.
inline char to_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char to_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The position of the first character of `text` that is not a blank.
const char* skip_blanks(const char* text);

// A copy of what follows the leading blanks of `text`.
std::string copy_after_blanks(const char* text);

// Each run of letters gets an upper-case first letter and lower-case rest;
// every other character stays and ends the word.
std::string& capitalize_words(std::string& text);

// Drops trailing white space, then one trailing backslash or slash unless it
// is the text's first character or stands behind a drive colon ("C:\" and
// "\" keep theirs, being roots), then capitalises the words.
std::string& strip_trailing_slash(std::string& text);

// Drops trailing white space, appends a backslash unless the text already
// ends in a backslash or slash, then capitalises the words.
std::string& add_trailing_backslash(std::string& text);

}  // namespace converter
