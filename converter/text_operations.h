// Small operations on configuration texts: stepping over blanks and putting
// directory names into the one form the mailer expects (capitalised words,
// a single trailing backslash or slash).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace converter {

using platform::is_blank;
using platform::is_letter;
using platform::is_white_space;
using platform::to_lower;
using platform::to_upper;

// Whether `a` and `b` hold the same bytes. Directory texts are compared on
// every directory line; most are 8 to 16 bytes long, and compared as two
// overlapping words without a call.
inline bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
  if (size < 8 || size > 16) return std::memcmp(a.data(), b.data(), size) == 0;
  std::uint64_t a_head;
  std::uint64_t b_head;
  std::uint64_t a_tail;
  std::uint64_t b_tail;
  std::memcpy(&a_head, a.data(), 8);
  std::memcpy(&b_head, b.data(), 8);
  std::memcpy(&a_tail, a.data() + size - 8, 8);
  std::memcpy(&b_tail, b.data() + size - 8, 8);
  return a_head == b_head && a_tail == b_tail;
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
std::string& trim_drop_slash_and_capitalize(std::string& text);

// Drops trailing white space, appends a backslash unless the text already
// ends in a backslash or slash, then capitalises the words.
std::string& trim_add_backslash_and_capitalize(std::string& text);

}  // namespace converter
