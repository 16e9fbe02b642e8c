// The configuration's keywords and how a line's first bytes are matched
// with them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace converter {

// A line that starts with one of these, letter case ignored, sets
// something; every other line is passed over.
enum class Keyword {
  kZone,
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

struct KeywordSpelling {
  Keyword keyword;
  std::string_view text;  // its length is also the column where the argument starts
};

// Every keyword once, in the order of Keyword.
inline constexpr KeywordSpelling kKeywords[] = {
    {Keyword::kZone, "Zone"},       {Keyword::kSystem, "System"},
    {Keyword::kSysop, "Sysop"},     {Keyword::kBoss, "Boss"},
    {Keyword::kPoint, "Point"},     {Keyword::kAka, "Aka"},
    {Keyword::kAddress, "Address"}, {Keyword::kHold, "Hold"},
    {Keyword::kNetFile, "NetFile"}, {Keyword::kNetMail, "NetMail"},
    {Keyword::kInclude, "Include"}, {Keyword::kPrivateNet, "PrivateNet"},
};

inline constexpr bool kKeywordsInOrder = [] {
  for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
    if (static_cast<std::size_t>(kKeywords[i].keyword) != i) return false;
  }
  return true;
}();
static_assert(kKeywordsInOrder);

constexpr std::string_view keyword_text(Keyword keyword) {
  return kKeywords[static_cast<std::size_t>(keyword)].text;
}

constexpr std::size_t keyword_length(Keyword keyword) { return keyword_text(keyword).size(); }

inline constexpr std::size_t kShortestKeyword = [] {
  std::size_t shortest = kKeywords[0].text.size();
  for (const KeywordSpelling& spelling : kKeywords)
    shortest = std::min(shortest, spelling.text.size());
  return shortest;
}();
inline constexpr std::size_t kLongestKeyword = [] {
  std::size_t longest = 0;
  for (const KeywordSpelling& spelling : kKeywords)
    longest = std::max(longest, spelling.text.size());
  return longest;
}();

// How match_keyword tells a keyword fast; nothing else depends on it.
namespace keyword_match_detail {

// ASCII letters in either case are one letter with bit 5 set; no other
// byte becomes a letter that way (a zero byte becomes a blank).
constexpr bool same_letter_any_case(char byte, char keyword_letter) {
  return (static_cast<unsigned char>(byte) | 0x20u) ==
         (static_cast<unsigned char>(keyword_letter) | 0x20u);
}

// Whether the `length` characters at `text` begin with `keyword`'s text.
constexpr bool starts_with_keyword(const char* text, std::size_t length, std::string_view keyword) {
  if (length < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (!same_letter_any_case(text[i], keyword[i])) return false;
  }
  return true;
}

// No keyword starts another, so a line starts with one keyword at most.
inline constexpr bool kNoKeywordStartsAnother = [] {
  for (const KeywordSpelling& a : kKeywords) {
    for (const KeywordSpelling& b : kKeywords) {
      if (&a != &b && starts_with_keyword(b.text.data(), b.text.size(), a.text)) return false;
    }
  }
  return true;
}();
static_assert(kNoKeywordStartsAnother);

// Each keyword's text with every letter's bit 5 set, so that a line's bytes,
// so folded a word at a time, compare with it a word at a time.
inline constexpr auto kFoldedKeywords = [] {
  std::array<std::array<char, kLongestKeyword>, std::size(kKeywords)> folded{};
  for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
    const std::string_view text = kKeywords[k].text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      folded[k][i] = static_cast<char>(static_cast<unsigned char>(text[i]) | 0x20u);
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

// Whether the first keyword_length(keyword) bytes at `text` (four or more,
// the first four known to match) are the keyword in any letter case.
inline bool rest_is_keyword(const char* text, Keyword keyword) {
  const char* folded = kFoldedKeywords[static_cast<std::size_t>(keyword)].data();
  const std::size_t length = keyword_length(keyword);
  if (length >= 8) {
    return folded_word_equal<std::uint64_t>(text, folded, 0) &&
           folded_word_equal<std::uint64_t>(text, folded, length - 8);
  }
  return folded_word_equal<std::uint32_t>(text, folded, length - 4);
}

// The first four bytes of a text, folded, as one number (the first byte
// lowest, whatever the host).
constexpr std::uint32_t folded_head(const char* text) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::uint32_t head;
    std::memcpy(&head, text, sizeof head);
    return head | 0x20202020u;
  }
  std::uint32_t head = 0;
  for (int i = 3; i >= 0; --i) head = head << 8 | (static_cast<unsigned char>(text[i]) | 0x20u);
  return head;
}

// Every keyword but Aka is told by its first four letters: they pick one of
// 32 slots, where the one keyword that may follow waits. A line is then
// matched with one look-up and one comparison, not a search; see
// docs/speed.md for what that saves over a table of first letters.
inline constexpr std::uint32_t kHeadMultiplier = 0x27D4EB2Fu;
constexpr std::size_t head_slot(std::uint32_t head) { return (head * kHeadMultiplier) >> 27; }

// A folded head has bit 5 of every byte set, so head 0 marks an empty slot.
struct HeadSlot {
  std::uint32_t head = 0;
  Keyword keyword{};
};

inline constexpr auto kHeadSlots = [] {
  std::array<HeadSlot, 32> slots{};
  for (const KeywordSpelling& spelling : kKeywords) {
    if (spelling.text.size() < 4) continue;
    const std::uint32_t head =
        folded_head(kFoldedKeywords[static_cast<std::size_t>(spelling.keyword)].data());
    HeadSlot& slot = slots[head_slot(head)];
    if (slot.head != 0) throw "two keywords share a slot: choose another multiplier";
    slot = HeadSlot{head, spelling.keyword};
  }
  return slots;
}();

static_assert(keyword_length(Keyword::kAka) == 3, "Aka is the one keyword of 3 letters");
inline constexpr bool kOneShortKeyword = [] {
  for (const KeywordSpelling& spelling : kKeywords) {
    if (spelling.text.size() < 4 && spelling.keyword != Keyword::kAka) return false;
  }
  return true;
}();
static_assert(kOneShortKeyword);
inline constexpr std::uint32_t kAkaHead = folded_head("aka") & 0xFFFFFFu;

}  // namespace keyword_match_detail

// The keyword that begins the `length` characters at `text`, letter case
// ignored (a zero byte among them ends the text as it ends a line).
inline std::optional<Keyword> match_keyword(const char* text, std::size_t length) {
  using namespace keyword_match_detail;
  if (length < 4) {
    const bool aka = length == 3 && starts_with_keyword(text, length, "aka");
    return aka ? std::optional<Keyword>(Keyword::kAka) : std::nullopt;
  }
  const std::uint32_t head = folded_head(text);
  const HeadSlot& slot = kHeadSlots[head_slot(head)];
  if (slot.head == head) {
    const Keyword keyword = slot.keyword;
    if (length >= keyword_length(keyword) && rest_is_keyword(text, keyword)) return keyword;
    return std::nullopt;
  }
  // Aka, whose fourth byte is its argument's.
  return (head & 0xFFFFFFu) == kAkaHead ? std::optional<Keyword>(Keyword::kAka) : std::nullopt;
}

}  // namespace converter
