#include "keyword_spelling.h"

#include <cstring>

#include "config_grammar.h"

namespace cvtool {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_letter(char a, char b) { return upper(a) == upper(b); }

// Whether the two differ by exactly one insertion, deletion, substitution
// or swap of neighbouring letters.
bool one_edit_apart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) return one_edit_apart(b, a);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && same_letter(a[i], b[i])) ++i;
  if (a.size() == b.size()) {
    if (i == a.size()) return false;  // the same word
    const auto rest_same = [&](std::size_t from) {
      for (std::size_t k = from; k < a.size(); ++k) {
        if (!same_letter(a[k], b[k])) return false;
      }
      return true;
    };
    if (rest_same(i + 1)) return true;  // one letter replaced
    return i + 1 < a.size() && same_letter(a[i], b[i + 1]) && same_letter(a[i + 1], b[i]) &&
           rest_same(i + 2);
  }
  // b is one letter longer: that letter is b[i].
  for (std::size_t k = i; k < a.size(); ++k) {
    if (!same_letter(a[k], b[k + 1])) return false;
  }
  return true;
}

}  // namespace

int mistyped_keyword(std::string_view word) {
  for (int row = converter::kZone; row <= converter::kPrivateNet; ++row) {
    const char* keyword = converter::keyword_name(row);
    if (one_edit_apart(word, std::string_view(keyword, std::strlen(keyword)))) return row;
  }
  return -1;
}

}  // namespace cvtool
