// The configuration's keywords and how a line's first bytes are matched
// with them. Every line of every configuration file is asked, so all of it
// is here to be inlined where the lines are read.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace converter {

// Keyword rows, numbered as match_keyword returns them.
enum Keyword {
  kZone = 1,
  kSystem,
  kSysop,
  kBoss,
  kPoint,
  kAka,
  kAddress,
  kHold,
  kNetFile,
  kNetMail,
  kInclude,
  kPrivateNet,
};

namespace keyword_match_detail {

struct KeywordRow {
  const char* keyword;
  std::size_t length;  // also the column where the argument starts
};

// Searched in this order; the row number is the Keyword value.
inline constexpr KeywordRow kKeywordTable[] = {
    {"Zone", 4},    {"System", 6},  {"Sysop", 5},   {"Boss", 4},
    {"Point", 5},   {"Aka", 3},     {"Address", 7}, {"Hold", 4},
    {"NetFile", 7}, {"NetMail", 7}, {"Include", 7}, {"PrivateNet", 10},
};

// For each pair of first letters (A to Z, either case), the rows whose
// keyword starts with them, one bit per row (bit 0 for row 1), in table
// order. Most lines set nothing, and their first two letters rule out every
// row, or all but one or two, before the rest of a keyword is compared.
inline constexpr int kLetters = 26;
inline constexpr auto kRowsByInitials = [] {
  std::array<std::uint32_t, kLetters * kLetters> rows{};
  for (std::size_t row = 0; row < std::size(kKeywordTable); ++row) {
    const char* keyword = kKeywordTable[row].keyword;
    const int first = (keyword[0] | 0x20) - 'a';
    const int second = (keyword[1] | 0x20) - 'a';
    rows[static_cast<std::size_t>(first * kLetters + second)] |= 1u << row;
  }
  return rows;
}();

// ASCII letters in either case are one letter with bit 5 set; no other
// byte becomes a letter that way, and a zero byte becomes a blank, so it
// ends a comparison with a keyword as it ends the line.
constexpr char fold_case(char c) { return static_cast<char>(c | 0x20); }

// The letter's place in the alphabet, whatever its case; -1 for any other
// byte. Looked up, as every line's first two bytes are.
inline constexpr auto kLetterIndex = [] {
  std::array<std::int8_t, 256> index{};
  for (int byte = 0; byte < 256; ++byte) {
    const char folded = fold_case(static_cast<char>(byte));
    index[static_cast<std::size_t>(byte)] =
        static_cast<std::int8_t>(folded >= 'a' && folded <= 'z' ? folded - 'a' : -1);
  }
  return index;
}();

constexpr int letter_index(char c) { return kLetterIndex[static_cast<unsigned char>(c)]; }

// No keyword is longer than this.
inline constexpr std::size_t kLongestKeyword = 10;

// Each keyword folded, so that a line's bytes, folded a word at a time,
// compare with it a word at a time.
inline constexpr auto kFoldedKeywords = [] {
  std::array<std::array<char, kLongestKeyword>, std::size(kKeywordTable)> folded{};
  for (std::size_t row = 0; row < std::size(kKeywordTable); ++row) {
    for (std::size_t i = 0; i < kKeywordTable[row].length; ++i) {
      folded[row][i] = fold_case(kKeywordTable[row].keyword[i]);
    }
  }
  return folded;
}();

// Whether the `Word`-sized bytes at `at` of `text`, each folded, are those
// of `folded`.
template <typename Word>
bool folded_word_equal(const char* text, const char* folded, std::size_t at) {
  Word line_bytes;
  Word keyword_bytes;
  std::memcpy(&line_bytes, text + at, sizeof(Word));
  std::memcpy(&keyword_bytes, folded + at, sizeof(Word));
  constexpr Word kFold = static_cast<Word>(0x2020202020202020ULL);
  return static_cast<Word>(line_bytes | kFold) == keyword_bytes;
}

// Whether the first `length` bytes of `text` (two or more) are the keyword
// of `row` in any letter case: two words of the widest size that fits,
// overlapping where the keyword is not two words long.
inline bool starts_with_keyword(const char* text, std::size_t row, std::size_t length) {
  const char* folded = kFoldedKeywords[row].data();
  if (length >= 8) {
    return folded_word_equal<std::uint64_t>(text, folded, 0) &&
           folded_word_equal<std::uint64_t>(text, folded, length - 8);
  }
  if (length >= 4) {
    return folded_word_equal<std::uint32_t>(text, folded, 0) &&
           folded_word_equal<std::uint32_t>(text, folded, length - 4);
  }
  return folded_word_equal<std::uint16_t>(text, folded, 0) &&
         folded_word_equal<std::uint16_t>(text, folded, length - 2);
}

}  // namespace keyword_match_detail

// Row (kZone to kPrivateNet) of the first keyword that begins the `length`
// characters at `text`, letter case ignored (a zero byte among them ends
// the text as it ends a line); -1 when none does.
inline int match_keyword(const char* text, std::size_t length) {
  // No keyword is shorter than three letters.
  if (length < 3) return -1;
  const int first = keyword_match_detail::letter_index(text[0]);
  const int second = keyword_match_detail::letter_index(text[1]);
  if (first < 0 || second < 0) return -1;
  // Rows in table order, lowest bit first.
  for (std::uint32_t rows = keyword_match_detail::kRowsByInitials[static_cast<std::size_t>(
           first * keyword_match_detail::kLetters + second)];
       rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    const keyword_match_detail::KeywordRow& entry = keyword_match_detail::kKeywordTable[row];
    if (length >= entry.length && keyword_match_detail::starts_with_keyword(
                                      text, static_cast<std::size_t>(row), entry.length)) {
      return row + 1;
    }
  }
  return -1;
}

// The keyword of a row as the table spells it; its length is also the
// column where the argument starts.
inline const char* keyword_name(int row) {
  return keyword_match_detail::kKeywordTable[row - 1].keyword;
}

inline std::size_t keyword_length(int row) {
  return keyword_match_detail::kKeywordTable[row - 1].length;
}

}  // namespace converter
