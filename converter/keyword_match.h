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
#include <type_traits>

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

// In row order: the row number is the Keyword value.
inline constexpr KeywordRow kKeywordTable[] = {
    {"Zone", 4},    {"System", 6},  {"Sysop", 5},   {"Boss", 4},
    {"Point", 5},   {"Aka", 3},     {"Address", 7}, {"Hold", 4},
    {"NetFile", 7}, {"NetMail", 7}, {"Include", 7}, {"PrivateNet", 10},
};
inline constexpr std::size_t kRows = std::size(kKeywordTable);

// No keyword is longer than this.
inline constexpr std::size_t kLongestKeyword = 10;

// ASCII letters in either case are one letter with bit 5 set; no other
// byte becomes a letter that way, and a zero byte becomes a blank, so it
// ends a comparison with a keyword as it ends the line.
constexpr char fold_case(char c) { return static_cast<char>(c | 0x20); }

// Each keyword folded, so that a line's bytes, folded a word at a time,
// compare with it a word at a time.
inline constexpr auto kFoldedKeywords = [] {
  std::array<std::array<char, kLongestKeyword>, kRows> folded{};
  for (std::size_t row = 0; row < kRows; ++row) {
    for (std::size_t i = 0; i < kKeywordTable[row].length; ++i) {
      folded[row][i] = fold_case(kKeywordTable[row].keyword[i]);
    }
  }
  return folded;
}();

// The first four bytes of a text, folded, as one number (the first byte
// lowest, whatever the host).
constexpr std::uint32_t folded_head(const char* text) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::uint32_t head;
    std::memcpy(&head, text, sizeof head);
    return head | 0x20202020u;
  }
  std::uint32_t head = 0;
  for (int i = 3; i >= 0; --i) head = head << 8 | static_cast<unsigned char>(fold_case(text[i]));
  return head;
}

// No keyword starts another, so a line starts with one keyword at most,
// and every keyword but Aka is told by its first four letters: they pick
// one of 32 slots, where the one keyword that may follow waits. A line is
// then matched with one look-up and one comparison, not a search.
inline constexpr std::uint32_t kHeadMultiplier = 0x27D4EB2Fu;
constexpr std::size_t head_slot(std::uint32_t head) { return (head * kHeadMultiplier) >> 27; }

struct HeadSlot {
  std::uint32_t head = 0;
  int row = 0;  // 0: no keyword
};

inline constexpr auto kHeadSlots = [] {
  std::array<HeadSlot, 32> slots{};
  for (std::size_t row = 0; row < kRows; ++row) {
    if (kKeywordTable[row].length < 4) continue;
    HeadSlot& slot = slots[head_slot(folded_head(kFoldedKeywords[row].data()))];
    if (slot.row != 0) throw "two keywords share a slot: choose another multiplier";
    slot = HeadSlot{folded_head(kFoldedKeywords[row].data()), static_cast<int>(row) + 1};
  }
  return slots;
}();

inline constexpr bool kNoKeywordStartsAnother = [] {
  for (const KeywordRow& a : kKeywordTable) {
    for (const KeywordRow& b : kKeywordTable) {
      if (&a == &b || a.length > b.length) continue;
      bool starts = true;
      for (std::size_t i = 0; i < a.length; ++i) {
        starts = starts && fold_case(a.keyword[i]) == fold_case(b.keyword[i]);
      }
      if (starts) return false;
    }
  }
  return true;
}();
static_assert(kNoKeywordStartsAnother);
static_assert(kKeywordTable[kAka - 1].length == 3, "Aka is the one keyword of 3 letters");
inline constexpr std::uint32_t kAkaHead = folded_head("aka") & 0xFFFFFFu;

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

// Whether the first `length` bytes of `text` (four or more, the first four
// known to match) are the keyword of `row` in any letter case.
inline bool rest_is_keyword(const char* text, std::size_t row, std::size_t length) {
  const char* folded = kFoldedKeywords[row].data();
  if (length >= 8) {
    return folded_word_equal<std::uint64_t>(text, folded, 0) &&
           folded_word_equal<std::uint64_t>(text, folded, length - 8);
  }
  return folded_word_equal<std::uint32_t>(text, folded, length - 4);
}

}  // namespace keyword_match_detail

// Row (kZone to kPrivateNet) of the keyword that begins the `length`
// characters at `text`, letter case ignored (a zero byte among them ends
// the text as it ends a line); -1 when none does.
inline int match_keyword(const char* text, std::size_t length) {
  using namespace keyword_match_detail;
  if (length < 4) {
    const bool aka = length == 3 && fold_case(text[0]) == 'a' && fold_case(text[1]) == 'k' &&
                     fold_case(text[2]) == 'a';
    return aka ? kAka : -1;
  }
  const std::uint32_t head = folded_head(text);
  const HeadSlot& slot = kHeadSlots[head_slot(head)];
  if (slot.head == head && slot.row != 0) {
    const std::size_t row = static_cast<std::size_t>(slot.row) - 1;
    const std::size_t keyword_length = kKeywordTable[row].length;
    if (length >= keyword_length && rest_is_keyword(text, row, keyword_length)) return slot.row;
    return -1;
  }
  // Aka, whose fourth byte is its argument's.
  return (head & 0xFFFFFFu) == kAkaHead ? kAka : -1;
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
