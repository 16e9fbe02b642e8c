#include "converter/config_grammar.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "converter/text_operations.h"

namespace converter {

namespace {

struct KeywordRow {
  const char* keyword;
  std::size_t length;  // also the column where the argument starts
};

// Searched in this order; the row number is the Keyword value.
constexpr KeywordRow kKeywordTable[] = {
    {"Zone", 4},    {"System", 6},  {"Sysop", 5},   {"Boss", 4},
    {"Point", 5},   {"Aka", 3},     {"Address", 7}, {"Hold", 4},
    {"NetFile", 7}, {"NetMail", 7}, {"Include", 7}, {"PrivateNet", 10},
};

// For each pair of first letters (A to Z, either case), the rows whose
// keyword starts with them, one bit per row (bit 0 for row 1), in table
// order. Most lines set nothing, and their first two letters rule out every
// row, or all but one or two, before the rest of a keyword is compared.
constexpr int kLetters = 26;
constexpr auto kRowsByInitials = [] {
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
constexpr auto kLetterIndex = [] {
  std::array<std::int8_t, 256> index{};
  for (int byte = 0; byte < 256; ++byte) {
    const char folded = fold_case(static_cast<char>(byte));
    index[static_cast<std::size_t>(byte)] =
        static_cast<std::int8_t>(folded >= 'a' && folded <= 'z' ? folded - 'a' : -1);
  }
  return index;
}();

int letter_index(char c) { return kLetterIndex[static_cast<unsigned char>(c)]; }

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// No keyword is longer than this.
constexpr std::size_t kLongestKeyword = 10;

// Each keyword folded, so that a line's bytes, folded a word at a time,
// compare with it a word at a time.
constexpr auto kFoldedKeywords = [] {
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
bool starts_with_keyword(const char* text, std::size_t row, std::size_t length) {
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

}  // namespace

int match_keyword(const char* text, std::size_t length) {
  // No keyword is shorter than three letters.
  if (length < 3) return -1;
  const int first = letter_index(text[0]);
  const int second = letter_index(text[1]);
  if (first < 0 || second < 0) return -1;
  // Rows in table order, lowest bit first.
  for (std::uint32_t rows = kRowsByInitials[static_cast<std::size_t>(first * kLetters + second)];
       rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    const KeywordRow& entry = kKeywordTable[row];
    if (length >= entry.length &&
        starts_with_keyword(text, static_cast<std::size_t>(row), entry.length)) {
      return row + 1;
    }
  }
  return -1;
}

int match_keyword(const char* line) {
  // A shorter line ends at its zero byte, which no keyword letter matches.
  return match_keyword(line, ::strnlen(line, kLongestKeyword));
}

const char* keyword_name(int row) { return kKeywordTable[row - 1].keyword; }

std::size_t keyword_length(int row) { return kKeywordTable[row - 1].length; }

ConfigLine classify_config_line(char* line) {
  ConfigLine result;
  if (line[0] == '%' || line[0] == ';') {
    result.kind = ConfigLineKind::kComment;
    return result;
  }
  std::size_t length = std::strlen(line);
  if (length < 3) {
    result.kind = ConfigLineKind::kShort;
    return result;
  }
  if (line[length - 1] == '\n') line[--length] = '\0';
  result.row = match_keyword(line);
  if (result.row < 0) return result;
  result.kind = ConfigLineKind::kKeyword;
  result.argument = line + keyword_length(result.row);
  return result;
}

bool scan_wide_decimal(const char** text, long long* value) {
  const char* p = *text;
  while (is_white_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(*p)) return false;
  // No number of up to 18 digits can overflow; only longer ones need the
  // test, and saturate.
  const char* digits = p;
  long long magnitude = 0;
  for (; is_digit(*p); ++p) {
    if (p - digits == 18) break;
    magnitude = magnitude * 10 + (*p - '0');
  }
  for (; is_digit(*p); ++p) {
    const int digit = *p - '0';
    magnitude = magnitude > (LLONG_MAX - digit) / 10 ? LLONG_MAX : magnitude * 10 + digit;
  }
  *value = negative ? -magnitude : magnitude;
  *text = p;
  return true;
}

int scan_wide_numbers(const char* text, const char* separators, long long* values) {
  int stored = 0;
  const char* p = text;
  for (;;) {
    if (!scan_wide_decimal(&p, &values[stored])) return stored;
    ++stored;
    if (separators[stored - 1] == '\0' || *p != separators[stored - 1]) return stored;
    ++p;
  }
}

long long read_wide_decimal(const char* text) {
  long long value = 0;
  return scan_wide_decimal(&text, &value) ? value : 0;
}

long long keep_low_bits(long long value, int width_bits) {
  // Unsigned arithmetic keeps the low bits without undefined behaviour; the
  // top bit kept is the sign.
  const unsigned long long bits = static_cast<unsigned long long>(value);
  if (width_bits >= 64) return value;
  const unsigned long long mask = (1ULL << width_bits) - 1;
  const unsigned long long sign = 1ULL << (width_bits - 1);
  const unsigned long long low = bits & mask;
  return (low & sign) != 0 ? -static_cast<long long>(mask - low) - 1 : static_cast<long long>(low);
}

AddressScan scan_address(const char* text) {
  // One pass for both forms: the separator behind the first number tells
  // which form can still take the text. A full form that fails after its
  // ':' fails the short form too, whose second character would be ':'.
  AddressScan scan;
  const char* p = text;
  long long first = 0;
  if (!scan_wide_decimal(&p, &first)) return scan;
  long long numbers[3] = {0, 0, 0};
  if (*p == ':') {
    ++p;
    if (!scan_wide_decimal(&p, &numbers[0]) || *p != '/') return scan;
    ++p;
    if (!scan_wide_decimal(&p, &numbers[1])) return scan;
    if (*p == '.') {
      ++p;
      scan_wide_decimal(&p, &numbers[2]);
    }
    scan.form = AddressForm::kFull;
    scan.zone = first;
    scan.net = numbers[0];
    scan.node = numbers[1];
    scan.point = numbers[2];
    return scan;
  }
  if (*p != '/') return scan;
  ++p;
  if (!scan_wide_decimal(&p, &numbers[0])) return scan;
  if (*p == '.') {
    ++p;
    scan_wide_decimal(&p, &numbers[1]);
  }
  scan.form = AddressForm::kShort;
  scan.net = first;
  scan.node = numbers[0];
  scan.point = numbers[1];
  return scan;
}

IncludeDecision decide_include(int depth, int includes_read) {
  if (depth >= kMaxIncludeDepth) return IncludeDecision::kTooDeep;
  if (includes_read >= kMaxIncludesRead) return IncludeDecision::kTooMany;
  return IncludeDecision::kFollow;
}

PrimaryAddress move_point_onto_private_net(PrimaryAddress primary, long long private_net) {
  if (primary.point != 0) {
    primary.node = primary.point;
    primary.net = private_net;
    primary.point = 0;
  }
  return primary;
}

bool is_session_complete(const PrimaryAddress& moved, const SessionTexts& texts) {
  return moved.zone != 0 && moved.net != 0 && texts.system_name && texts.sysop_name &&
         texts.hold_path && texts.netfile_path && texts.netmail_path;
}

}  // namespace converter
