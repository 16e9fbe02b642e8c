/*
 * Checks the rules that turn a configuration line into a keyword, a number, an address or an
 * Include decision, largely through tables of literal texts with their expected results. Two
 * optimised routines are also held against slower equivalents: keyword matching against a plain
 * search, and the inline number reading against the full one. Numbers are read at long long width
 * first and cut to a build's width by a separate call, so a table can tell a reading error from a
 * cutting error. The tests share no changing state and can run in any order.
 */
#include "converter/config_grammar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace converter {
namespace {

// The loop runs over kKeywords itself, so a keyword added there is covered here at once. Each is
// tried with text behind it and then alone, where the match ends exactly at the terminating zero.
TEST(ConfigGrammar, EveryKeywordMatchesItselfInAnyCase) {
  for (const KeywordSpelling& spelling : kKeywords) {
    std::string keyword(spelling.text);
    // The file reading starts copying the argument at keyword_length, so a wrong length would cut
    // the argument or leave keyword letters in it.
    EXPECT_EQ(keyword.size(), keyword_length(spelling.keyword)) << keyword;
    EXPECT_EQ(match_keyword((keyword + " x").c_str()), spelling.keyword) << keyword;
    for (char& c : keyword) c = static_cast<char>(c ^ 0x20);  // swap the letter case
    EXPECT_EQ(match_keyword(keyword.c_str()), spelling.keyword) << keyword;
  }
}

// No word boundary is needed behind a keyword: "Systems Hub" is a System line whose argument
// begins with the "s". "Ak\n" has the three bytes of the shortest keyword, so its length alone
// cannot reject it, and 0xDA is 'Z' with its top bit set, which must not count as a letter.
TEST(ConfigGrammar, KeywordsMatchInTheFirstColumnInAnyCase) {
  const std::optional<Keyword> kNone;
  const struct {
    const char* line;
    std::optional<Keyword> keyword;
  } cases[] = {
      {"Zone 2", Keyword::kZone},
      {"zone 2", Keyword::kZone},
      {"SYSTEM x", Keyword::kSystem},
      {"Systems Hub", Keyword::kSystem},
      {"Sysop x", Keyword::kSysop},
      {"boss 1/2", Keyword::kBoss},
      {"Point 1", Keyword::kPoint},
      {"AKA 1", Keyword::kAka},
      {"Aka", Keyword::kAka},
      {"Address", Keyword::kAddress},
      {"Hold x", Keyword::kHold},
      {"netfile x", Keyword::kNetFile},
      {"NetMail x", Keyword::kNetMail},
      {"Include x", Keyword::kInclude},
      {"PRIVATENET 5", Keyword::kPrivateNet},
      {" Zone 2", kNone},
      {";Zone 2", kNone},
      {"%Zone 2", kNone},
      {"Zon", kNone},
      {"Ak\n", kNone},
      {"", kNone},
      {"\xda"
       "one",
       kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(match_keyword(c.line), c.keyword) << c.line;
}

TEST(ConfigGrammar, AKeywordMatchesOnlyWithEveryLetter) {
  for (const KeywordSpelling& spelling : kKeywords) {
    const std::string keyword(spelling.text);
    // Cut short by its last letter (a zero byte ends the text as well).
    const std::string shorter = keyword.substr(0, keyword.size() - 1);
    // The blank stands where the last letter belongs, as in "Zon x", so the text is long enough
    // and only comparing that byte can reject it.
    EXPECT_NE(match_keyword((shorter + " x").c_str()), spelling.keyword) << shorter;
    // The length passed counts the string's own terminating zero, which puts a zero byte in the
    // last letter's place.
    EXPECT_NE(match_keyword(shorter.c_str(), keyword.size()), spelling.keyword) << shorter;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
      // Another letter, and bytes that are no letter but for their bit 5.
      for (const char other : {static_cast<char>(keyword[i] ^ 0x01), '@', '\0', '\x01'}) {
        // A fresh copy each time keeps the change to one byte. The length is passed on because
        // '\0' is among the changes, and a strlen would end the text there.
        std::string changed = keyword + " x";
        changed[i] = other;
        EXPECT_NE(match_keyword(changed.data(), changed.size()), spelling.keyword)
            << keyword << " at " << i;
      }
    }
  }
}

// The matching against a plain search of the keywords in their order, on
// texts made of keywords' letters in both cases, bytes that turn into
// letters but for bit 5, and zero bytes.
TEST(ConfigGrammar, KeywordMatchingIsAPlainSearchOfTheKeywords) {
  const auto plain_search = [](const std::string& text) -> std::optional<Keyword> {
    for (const KeywordSpelling& spelling : kKeywords) {
      const std::string_view keyword = spelling.text;
      // Must come before the comparison, which reads text[i] for the keyword's whole length.
      if (text.size() < keyword.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < keyword.size(); ++i) {
        const char c = text[i];
        // Folds 'A' to 'Z' and nothing else, so '@' stays 0x40 and cannot pass for another byte
        // through a changed bit 5.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        const char wanted = keyword[i] >= 'A' && keyword[i] <= 'Z'
                                ? static_cast<char>(keyword[i] + 32)
                                : keyword[i];
        same = same && lower == wanted;
      }
      if (same) return spelling.keyword;
    }
    return std::nullopt;
  };
  // The zero byte is appended separately because building a string from a literal stops at its
  // first zero.
  const std::string alphabet =
      std::string("ZzOoNnEeSsYyTtMmPpBbIiAaKkDdRrHhLlFfCcUuVv@\x01 ") + '\0';
  // A fixed start value gives the same texts on every run, so a failure can be repeated. Picks use
  // shifted-down bits, since the lowest bits of such a generator repeat after very few steps.
  std::uint32_t state = 7;
  for (int round = 0; round < 200000; ++round) {
    state = state * 1103515245u + 12345u;
    std::string text;
    if ((state >> 20) % 3 == 0) {
      // A keyword, then anything.
      text = kKeywords[(state >> 8) % std::size(kKeywords)].text;
    }
    // Gives 0 to 6 further bytes. In the first round state becomes 3429651764: shifted by 20 it is
    // 3270, divisible by 3, so a keyword is put in front, and shifted by 4 it is 214353235, which
    // leaves 5 extra bytes.
    const std::size_t extra = (state >> 4) % 7;
    for (std::size_t i = 0; i < extra; ++i) {
      state = state * 1103515245u + 12345u;
      text += alphabet[(state >> 8) % alphabet.size()];
    }
    // Now and then a letter of it changed.
    if (!text.empty() && (state >> 12) % 4 == 0) {
      // Flips one of bits 0 to 6. On a letter, bit 5 only swaps the case and the keyword must
      // still match. An empty text is kept out because the remainder by its size would divide by
      // zero.
      text[(state >> 14) % text.size()] ^= static_cast<char>(1 << ((state >> 18) % 7));
    }
    // Stops at the first difference, so a broken matcher does not report thousands of rounds.
    ASSERT_EQ(match_keyword(text.data(), text.size()), plain_search(text)) << text;
  }
}

TEST(ConfigGrammar, CommentLinesStartWithTheirMark) {
  EXPECT_TRUE(is_comment_line(";Zone 2", 7));
  EXPECT_TRUE(is_comment_line("%", 1));
  EXPECT_FALSE(is_comment_line(" ;", 2));
  EXPECT_FALSE(is_comment_line("Zone ;", 6));
  EXPECT_FALSE(is_comment_line(";", 0));  // the mark stands after a zero byte
  // No keyword starts with a mark, so the reading passes a comment over as
  // any line without a keyword.
  for (const KeywordSpelling& spelling : kKeywords) {
    EXPECT_FALSE(is_comment_line(spelling.text.data(), spelling.text.size()));
  }
}

TEST(ConfigGrammar, NumbersKeepTheLowBitsOfEitherWidth) {
  const struct {
    long long value;
    long long in16;
    long long in32;
  } cases[] = {
      {0, 0, 0},
      {-1, -1, -1},
      {32767, 32767, 32767},
      {32768, -32768, 32768},
      {65535, -1, 65535},
      {65537, 1, 65537},
      {70000, 4464, 70000},
      {-65536, 0, -65536},
      {2147483648LL, 0, -2147483648LL},
      {4294967295LL, -1, -1},
      {LLONG_MAX, -1, -1},
      {-LLONG_MAX, 1, 1},
  };
  for (const auto& c : cases) {
    // 70000 - 65536 leaves 4464. For 32768 the top kept bit is set, so the result is -(65535 -
    // 32768) - 1 = -32768.
    EXPECT_EQ(keep_low_bits(c.value, build_variants::kDosBuild.width_bits), c.in16) << c.value;
    EXPECT_EQ(keep_low_bits(c.value, build_variants::kOs2Build.width_bits), c.in32) << c.value;
  }
}

// The numbers as a build stores them: read as formatted input reads "%d",
// then kept to the build's width.
struct ScanCase {
  std::string text;
  int count;
  // Holds just the numbers stored, at full width; slots behind them are not compared.
  std::vector<long long> values;
};

TEST(ConfigGrammar, FullAddressFormFollowsFormattedInputRules) {
  const ScanCase cases[] = {
      {"1:105/42", 3, {1, 105, 42}},
      {"2:250/0.7", 4, {2, 250, 0, 7}},
      {"1:105", 2, {1, 105}},
      {"105/42", 1, {105}},
      {"", 0, {}},
      {"x1:2/3", 0, {}},
      {" -1: +2/\t3.4 trailing", 4, {-1, 2, 3, 4}},  // white space only before numbers
      {"1 :2/3", 1, {1}},
      {"1:2/3.", 3, {1, 2, 3}},
      {"1:2/3.4.5", 4, {1, 2, 3, 4}},
      {"-:1/2", 0, {}},
  };
  for (const auto& c : cases) {
    // One slot more than there are separators, the most the scan can store.
    long long values[4] = {};
    EXPECT_EQ(scan_wide_numbers(c.text.c_str(), ":/.", values), c.count) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]) << c.text;
  }
}

TEST(ConfigGrammar, ShortAddressForm) {
  long long values[3] = {};
  EXPECT_EQ(scan_wide_numbers("105/42.3", "/.", values), 3);
  EXPECT_EQ(values[2], 3);
  // The ':' is not the expected '/', so one number is stored, short of the two that a net/node
  // address needs.
  EXPECT_EQ(scan_wide_numbers("1:105", "/.", values), 1);
  EXPECT_EQ(scan_wide_numbers("42", "/.", values), 1);
}

TEST(ConfigGrammar, OutOfRangeNumbersKeepTheirLowBits) {
  const struct {
    const char* text;
    long long wide;
    long long narrow;
  } cases[] = {
      {"65536", 65536, 0},
      {"65537", 65537, 1},
      {"70000", 70000, 4464},
      {"-32769", -32769, 32767},
      {"4294967296", 0, 0},
      {"2147483648", INT32_MIN, 0},
      // Saturates at the long long maximum, whose low bits are all ones.
      {"123456789012345678901234567890", -1, -1},
      {"-123456789012345678901234567890", 1, 1},
  };
  for (const auto& c : cases) {
    // One reading serves both widths: 2147483648 has only bit 31 set, which is the sign in 32 bits
    // and is dropped in 16.
    const long long read = read_wide_decimal(c.text);
    EXPECT_EQ(keep_low_bits(read, build_variants::kOs2Build.width_bits), c.wide) << c.text;
    EXPECT_EQ(keep_low_bits(read, build_variants::kDosBuild.width_bits), c.narrow) << c.text;
  }
}

TEST(ConfigGrammar, ReadDecimalGivesZeroWithoutDigits) {
  EXPECT_EQ(read_wide_decimal("abc"), 0);
  EXPECT_EQ(read_wide_decimal(""), 0);
  EXPECT_EQ(read_wide_decimal("-"), 0);
  EXPECT_EQ(read_wide_decimal("\t 12x"), 12);
}

TEST(ConfigGrammar, DecimalNumbersSaturateInsteadOfOverflowing) {
  EXPECT_EQ(read_wide_decimal(" \t-42x"), -42);
  EXPECT_EQ(read_wide_decimal("+7"), 7);
  EXPECT_EQ(read_wide_decimal("x7"), 0);
  EXPECT_EQ(read_wide_decimal("-"), 0);
  EXPECT_EQ(read_wide_decimal("123456789012345678901234567890"), LLONG_MAX);
  // The sign is applied after the magnitude saturates, so the lowest result is -LLONG_MAX, not
  // LLONG_MIN.
  EXPECT_EQ(read_wide_decimal("-123456789012345678901234567890"), -LLONG_MAX);
  // Around the 18 digits that need no test, and the top of the range.
  EXPECT_EQ(read_wide_decimal("999999999999999999/"), 999999999999999999LL);
  EXPECT_EQ(read_wide_decimal("1000000000000000000"), 1000000000000000000LL);
  EXPECT_EQ(read_wide_decimal("9223372036854775806"), LLONG_MAX - 1);
  EXPECT_EQ(read_wide_decimal("9223372036854775807"), LLONG_MAX);
  // With 922337203685477580 read so far, a last digit 7 still passes the limit (LLONG_MAX - 7) /
  // 10, while 8 lowers that limit to 922337203685477579 and saturates. Both give LLONG_MAX, by
  // different ways.
  EXPECT_EQ(read_wide_decimal("9223372036854775808"), LLONG_MAX);
  // Leading zeros lead into the checked loop as well, but the magnitude stays 0 there and nothing
  // saturates.
  EXPECT_EQ(read_wide_decimal("00000000000000000000000000042"), 42);
}

// The inline reading takes the common numbers itself and must end where
// the full one ends, with the same value, on every form of number.
TEST(ConfigGrammar, InlineDecimalReadingIsTheFullOne) {
  for (const char* text :
       {"0", "7/", "250:", "42.", "123456789012345678", "1234567890123456789",
        "99999999999999999999999", " 5", "\t-5", "+5", "-", "x", "", "5 6", "00012"}) {
    long long full = -1;
    long long inline_value = -1;
    const char* full_end = text;
    const char* inline_end = text;
    const bool full_read = scan_wide_decimal(&full_end, &full);
    EXPECT_EQ(scan_wide_decimal_inline(&inline_end, &inline_value), full_read) << text;
    // After a failed reading the end position is unspecified, so neither it nor the value is
    // compared.
    if (!full_read) continue;
    EXPECT_EQ(inline_value, full) << text;
    EXPECT_EQ(inline_end, full_end) << text;
  }
}

TEST(ConfigGrammar, AddressFormsAsTheReaderTakesThem) {
  const struct {
    const char* text;
    AddressForm form;
    long long zone, net, node, point;
    const char* rest;  // what the scan leaves, for a form read
  } cases[] = {
      {"1:105/42", AddressForm::kFull, 1, 105, 42, 0, ""},
      {"2:250/0.7", AddressForm::kFull, 2, 250, 0, 7, ""},
      {"2:250/1.7@fidonet", AddressForm::kFull, 2, 250, 1, 7, "@fidonet"},
      {"105/42", AddressForm::kShort, 0, 105, 42, 0, ""},
      {"105/42.3 ; hub", AddressForm::kShort, 0, 105, 42, 3, " ; hub"},
      {"70000:1/2", AddressForm::kFull, 70000, 1, 2, 0, ""},  // the width is the reader's business
      {"1:105", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"42", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"1 :2/3", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      // White space before each number, signs, and what ends each form.
      {"1: 2/ 3. 4", AddressForm::kFull, 1, 2, 3, 4, ""},
      {"-1:+2/3,1:2/4", AddressForm::kFull, -1, 2, 3, 0, ",1:2/4"},
      {"1:2/3.", AddressForm::kFull, 1, 2, 3, 0, ""},
      {"1:2/3.x", AddressForm::kFull, 1, 2, 3, 0, "x"},
      {"1/2:3", AddressForm::kShort, 0, 1, 2, 0, ":3"},
      {"1/2.", AddressForm::kShort, 0, 1, 2, 0, ""},
      {"1:2/x", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"1:/3", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"1:2.3", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"1/x", AddressForm::kNone, 0, 0, 0, 0, nullptr},
      {"x1/2", AddressForm::kNone, 0, 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    // In "1:2/3.x" the dot is taken before the point is tried, so the point stays 0 and the rest
    // is "x", not ".x".
    const AddressScan scan = scan_address(c.text);
    EXPECT_EQ(scan.form, c.form) << c.text;
    if (c.form == AddressForm::kNone) {
      EXPECT_EQ(scan.rest, nullptr) << c.text;
      continue;
    }
    EXPECT_EQ(scan.net, c.net) << c.text;
    EXPECT_EQ(scan.node, c.node) << c.text;
    EXPECT_EQ(scan.point, c.point) << c.text;
    ASSERT_NE(scan.rest, nullptr) << c.text;
    // Compares characters, not pointers, because the expected rest is a literal of its own.
    EXPECT_STREQ(scan.rest, c.rest) << c.text;
    // A short form carries no zone; the reader supplies its default.
    if (c.form == AddressForm::kFull) {
      EXPECT_EQ(scan.zone, c.zone) << c.text;
    }
  }
}

TEST(ConfigGrammar, IncludeLimits) {
  EXPECT_EQ(decide_include(0, 0), IncludeDecision::kFollow);
  // The last values still followed are depth 31 and 255 Includes read; each limit itself already
  // refuses.
  EXPECT_EQ(decide_include(kMaxIncludeDepth - 1, kMaxIncludesRead - 1), IncludeDecision::kFollow);
  EXPECT_EQ(decide_include(kMaxIncludeDepth, 0), IncludeDecision::kTooDeep);
  EXPECT_EQ(decide_include(0, kMaxIncludesRead), IncludeDecision::kTooMany);
}

}  // namespace
}  // namespace converter
