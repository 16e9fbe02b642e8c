/*
 * Checks scan_numbers and read_decimal in whichever integer width the tests are built for. The
 * scan tests use numbers that fit both widths; the out-of-range test carries one expected column
 * per width.
 */
#include "number_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace converter {
namespace {

using Integer = build_settings::Integer;
constexpr bool kWide = sizeof(Integer) == 4;

// `count` is the expected return value; `values` lists what the first slots must hold.
struct ScanCase {
  std::string text;
  int count;
  std::vector<Integer> values;
};

TEST(NumberScan, FullAddressFormFollowsFormattedInputRules) {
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
    Integer values[4] = {};
    EXPECT_EQ(scan_numbers(c.text.c_str(), ":/.", values), c.count) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]) << c.text;
  }
}

TEST(NumberScan, ShortAddressForm) {
  Integer values[3] = {};
  EXPECT_EQ(scan_numbers("105/42.3", "/.", values), 3);
  EXPECT_EQ(values[2], 3);
  // The colon is no separator here, so "1:105" stops after the 1 instead of failing.
  EXPECT_EQ(scan_numbers("1:105", "/.", values), 1);
  EXPECT_EQ(scan_numbers("42", "/.", values), 1);
}

TEST(NumberScan, OutOfRangeNumbersKeepTheirLowBits) {
  // The narrow column is the value modulo 65536 read as signed: 70000 - 65536 = 4464 and -32769 +
  // 65536 = 32767. The long negative number gives 1, as -(2^63 - 1) has just the lowest of its low
  // 32 bits set.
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
    EXPECT_EQ(read_decimal(c.text), kWide ? c.wide : c.narrow) << c.text;
  }
}

TEST(NumberScan, ReadDecimalGivesZeroWithoutDigits) {
  EXPECT_EQ(read_decimal("abc"), 0);
  EXPECT_EQ(read_decimal(""), 0);
  EXPECT_EQ(read_decimal("-"), 0);
  EXPECT_EQ(read_decimal("\t 12x"), 12);
}

}  // namespace
}  // namespace converter
