#include "cvtool/check/keyword_spelling.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "converter/config_grammar.h"
#include "converter/text_operations.h"
#include "cvtool/one_edit.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

using platform::to_upper;

// For each letter A to Z, one bit per keyword (bit n for the keyword
// numbered n in converter::Keyword): the keywords that have that letter at
// `position` (0 or 1).
using RowsByLetter = std::array<std::uint32_t, 26>;
static_assert(std::size(converter::kKeywords) <= 32);

RowsByLetter rows_with_letter_at(std::size_t position) {
  RowsByLetter rows{};
  for (const converter::KeywordSpelling& spelling : converter::kKeywords) {
    const char letter = to_upper(spelling.text[position]);
    rows[static_cast<std::size_t>(letter - 'A')] |= 1u << static_cast<unsigned>(spelling.keyword);
  }
  return rows;
}

std::uint32_t rows_of(const RowsByLetter& rows, char c) {
  const char letter = to_upper(c);
  return letter >= 'A' && letter <= 'Z' ? rows[static_cast<std::size_t>(letter - 'A')] : 0;
}

}  // namespace

std::optional<converter::Keyword> mistyped_keyword(std::string_view word) {
  // A word too short or too long to be one edit from any keyword is told
  // at once. One edit leaves a keyword's first letter in place, or its
  // second (the first replaced), or moves one of them by a place (the first
  // dropped, a letter put in front, the two swapped): only the keywords
  // whose first two letters meet the word's so are compared.
  constexpr std::size_t kShortest = converter::kShortestKeyword - 1;
  constexpr std::size_t kLongest = converter::kLongestKeyword + 1;
  if (word.size() < kShortest || word.size() > kLongest) return std::nullopt;
  static const RowsByLetter first = rows_with_letter_at(0);
  static const RowsByLetter second = rows_with_letter_at(1);
  const std::uint32_t candidates = rows_of(first, word[0]) | rows_of(second, word[1]) |
                                   rows_of(second, word[0]) | rows_of(first, word[1]);
  for (std::uint32_t rows = candidates; rows != 0; rows &= rows - 1) {
    const converter::KeywordSpelling& spelling =
        converter::kKeywords[static_cast<std::size_t>(std::countr_zero(rows))];
    const std::size_t length = spelling.text.size();
    if (word.size() + 1 < length || word.size() > length + 1) continue;
    if (one_edit_apart(word, spelling.text)) return spelling.keyword;
  }
  return std::nullopt;
}

}  // namespace cvtool
