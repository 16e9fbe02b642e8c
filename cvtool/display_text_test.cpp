/*
 * Pins the exact output of the three quoting functions with tables of input bytes and expected
 * text. Each table starts from the empty string, which must still give a pair of quotes, and ends
 * with bytes that need escaping.
 */
#include "cvtool/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cvtool {
namespace {

TEST(DisplayText, QuotedShowsEveryByteWithoutControlCharacters) {
  // Inputs holding a zero byte are built with an explicit length, since a plain literal would end
  // at that byte.
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"", "\"\""},
      {"Bye ", "\"Bye \""},
      {"a\\b\"c", "\"a\\\\b\\\"c\""},
      {"\r\n\t", "\"\\r\\n\\t\""},
      {std::string("\x1b[0m\0\x7f\x80\xff", 8), "\"\\x1B[0m\\x00\\x7F\\x80\\xFF\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_bytes(c.bytes), c.shown);
}

TEST(DisplayText, APathKeepsItsBackslashesAndShowsOtherBytesInAFormNoPathHolds) {
  // The last case shows why angle brackets are escaped: the typed text "<0D>" becomes
  // "<3C>0D<3E>", distinct from a real 0x0D byte.
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"", "\"\""},
      {"C:\\Mailer\\Netmail\\", "\"C:\\Mailer\\Netmail\\\""},
      {"Mail/Files x\\", "\"Mail/Files x\\\""},
      {"C:\\Mail\r\n", "\"C:\\Mail<0D><0A>\""},
      {std::string("<0D>\"\0\x7f\xe9", 8), "\"<3C>0D<3E><22><00><7F><E9>\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_path(c.bytes), c.shown);
}

TEST(DisplayText, JsonStringGivesEachByteAsTheCharacterOfItsNumber) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"C:\\Mail\\", "\"C:\\\\Mail\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {std::string("\n\0\x1b\x7f\xe9", 5), "\"\\u000A\\u0000\\u001B\\u007F\\u00E9\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.bytes), c.json);
}

}  // namespace
}  // namespace cvtool
