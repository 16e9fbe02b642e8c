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

// The `Word`-sized bytes at `a` and `b` at the start and at the end of
// their `size`, two loads each that may overlap: same_text's compare.
template <typename Word>
[[gnu::always_inline]] inline bool same_ends(const char* a, const char* b, std::size_t size) {
  Word a_head;
  Word b_head;
  Word a_tail;
  Word b_tail;
  std::memcpy(&a_head, a, sizeof(Word));
  std::memcpy(&b_head, b, sizeof(Word));
  std::memcpy(&a_tail, a + size - sizeof(Word), sizeof(Word));
  std::memcpy(&b_tail, b + size - sizeof(Word), sizeof(Word));
  return a_head == b_head && a_tail == b_tail;
}

// Whether `a` and `b` hold the same bytes. Directory texts are compared on
// every directory line, and in cvtool check a file's name on every finding
// and a first word on every line passed over; most are 2 to 16 bytes long,
// and compared as two overlapping words, inlined wherever it is called
// (which the compiler would not do by itself at this size).
[[gnu::always_inline]] inline bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
  if (size >= 8) {
    if (size <= 16) return same_ends<std::uint64_t>(a.data(), b.data(), size);
    return std::memcmp(a.data(), b.data(), size) == 0;
  }
  if (size >= 4) return same_ends<std::uint32_t>(a.data(), b.data(), size);
  if (size >= 2) return same_ends<std::uint16_t>(a.data(), b.data(), size);
  return size == 0 || a[0] == b[0];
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
