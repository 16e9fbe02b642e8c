/*
 * Directory texts are edited in place: trailing white space goes first, then the final separator
 * is dropped or added, and capitalize_words finishes. The two trim functions return the caller's
 * own string, so calls can be chained.
 */
#include "converter/text_operations.h"

namespace converter {

const char* skip_blanks(const char* text) {
  while (is_blank(*text)) ++text;
  return text;
}

std::string copy_after_blanks(const char* text) { return std::string(skip_blanks(text)); }

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

void drop_trailing_white_space(std::string& text) {
  while (!text.empty() && is_white_space(text.back())) text.pop_back();
}

}  // namespace

std::string& capitalize_words(std::string& text) {
  bool in_word = false;
  for (char& c : text) {
    if (!is_letter(c)) {
      in_word = false;
      continue;
    }
    c = in_word ? to_lower(c) : to_upper(c);
    in_word = true;
  }
  return text;
}

std::string& trim_drop_slash_and_capitalize(std::string& text) {
  drop_trailing_white_space(text);
  const std::size_t length = text.size();
  // `length > 1` also keeps text[length - 2] in range. For "C:\" that character is the colon, so
  // the backslash stays.
  if (length > 1 && is_separator(text[length - 1]) && text[length - 2] != ':') text.pop_back();
  return capitalize_words(text);
}

std::string& trim_add_backslash_and_capitalize(std::string& text) {
  drop_trailing_white_space(text);
  if (text.empty() || !is_separator(text.back())) text.push_back('\\');
  return capitalize_words(text);
}

}  // namespace converter
