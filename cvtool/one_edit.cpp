/*
 * Walks two words to their first mismatch, then tests whether one edit at that place makes the
 * rest agree. The shorter word is put first, so an insertion and a deletion are one case.
 */
#include "cvtool/one_edit.h"

#include <cstddef>

#include "platform/ascii.h"

namespace cvtool {

namespace {

bool same_letter(char a, char b) { return platform::to_upper(a) == platform::to_upper(b); }

}  // namespace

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
    // "cehck" against "check" stops at i = 1: 'e' and 'h' match crosswise, and the rest is
    // compared from 3.
    return i + 1 < a.size() && same_letter(a[i], b[i + 1]) && same_letter(a[i + 1], b[i]) &&
           rest_same(i + 2);
  }
  // b is one letter longer: that letter is b[i].
  for (std::size_t k = i; k < a.size(); ++k) {
    // "shw" against "show" stops at i = 2, and 'w' is compared with b[3]. If `a` ran out first,
    // the loop is skipped and the extra letter is the last.
    if (!same_letter(a[k], b[k + 1])) return false;
  }
  return true;
}

}  // namespace cvtool
