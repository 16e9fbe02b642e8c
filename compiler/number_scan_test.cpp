/*
 * Pins down the number conversions by tables of input, expected value and characters consumed. The
 * signed conversion, the hexadecimal scan with its field width and the decimal scan each get a
 * test, and one more covers bytes above 0x7F. The consumed count matters as much as the value,
 * because callers go on reading from the returned end.
 */
#include "compiler/number_scan.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ascii.h"

namespace compiler {
namespace {

struct LongCase {
  const char* text;
  int base;
  std::int32_t value;
  int consumed;  // characters taken; 0 when no digit was found
};

TEST(ConvertLongTest, FollowsTheStringToLongRulesWithA32BitLong) {
  const LongCase cases[] = {
      {"123abc", 10, 123, 3},
      {"  \t-42 rest", 10, -42, 6},
      {"+7", 10, 7, 2},
      {"abc", 10, 0, 0},
      {"  - 5", 10, 0, 0},  // a sign must touch its digits
      {"", 10, 0, 0},
      {"1b0", 16, 0x1B0, 3},
      {"0x41z", 16, 0x41, 4},
      {"0X1f", 16, 0x1F, 4},
      {"0xg", 16, 0, 1},  // no digit behind 0x: the '0' alone
      {"-1", 16, -1, 2},
      {"101x", 8, 65, 3},
      {"0x41", 8, 0, 1},  // no prefix in base 8
      {"89", 8, 0, 0},
      {"2147483647", 10, 2147483647, 10},
      {"2147483648", 10, 2147483647, 10},  // saturates at the long range
      {"-2147483648", 10, -2147483647 - 1, 11},
      {"-99999999999999999999999", 10, -2147483647 - 1, 24},
      {"fffffffffffffffffffff", 16, 2147483647, 21},
  };
  for (const auto& c : cases) {
    const LongConversion conversion = convert_long(c.text, c.base);
    EXPECT_EQ(conversion.value, c.value) << c.text;
    // Skipped white space counts as consumed once a digit is found: three blanks and "-42" make 6.
    // Without a digit the end falls back to the start, so "  - 5" gives 0.
    EXPECT_EQ(conversion.end - c.text, c.consumed) << c.text;
  }
}

TEST(ConvertLongTest, BytesAboveSevenBitsAreNoDigitsOrSpace) {
  // 0xA0 is the no-break space in Latin-1 and negative where char is signed; neither may make it
  // white space, so the 5 behind it is never reached.
  const char text[] = {'\xA0', '5', '\0'};
  EXPECT_EQ(convert_long(text, 10).end, text);
  EXPECT_FALSE(platform::is_white_space('\xA0'));
}

struct HexCase {
  const char* text;
  int width;
  bool matched;
  std::uint32_t value;
  int consumed;
};

// The sign and the 0x prefix use up the width: "0x412" at width 4 leaves room for two digits and
// gives 0x41.
TEST(ScanHexTest, ReadsWithinTheFieldWidthAfterWhiteSpace) {
  const HexCase cases[] = {
      {"001B rest", 4, true, 0x1B, 4},
      {"12345", 4, true, 0x1234, 4},
      {"   41 x", 4, true, 0x41, 5},  // white space does not count toward the width
      {"0x41", 4, true, 0x41, 4},
      {"0x412", 4, true, 0x41, 4},
      {"-1", 4, true, 0xFFFFFFFF, 2},
      {"xyz", 4, false, 0, 0},
      {"", 4, false, 0, 0},
      {"12 3F", 0, true, 0x12, 2},
      {"ABCDEF012", 0, true, 0xFFFFFFFF, 9},  // beyond 32 bits: saturated
      {";12", 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    const Scan scan = scan_hex(c.text, c.width);
    EXPECT_EQ(scan.matched, c.matched) << c.text;
    EXPECT_EQ(scan.value, c.value) << c.text;
    EXPECT_EQ(scan.end - c.text, c.consumed) << c.text;
  }
}

TEST(ScanDecimalTest, ReadsASignedNumberOrNothing) {
  EXPECT_TRUE(scan_decimal(" 3 0").matched);
  EXPECT_EQ(scan_decimal(" 3 0").value, 3u);
  EXPECT_EQ(static_cast<std::int32_t>(scan_decimal("-5").value), -5);
  EXPECT_FALSE(scan_decimal("Hello").matched);
  // Saturates at the signed limit, not at 0xFFFFFFFF as scan_hex() does, because the value comes
  // from convert_long().
  EXPECT_EQ(scan_decimal("99999999999").value, 0x7FFFFFFFu);
}

}  // namespace
}  // namespace compiler
