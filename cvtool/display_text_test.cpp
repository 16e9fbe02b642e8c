/*
 * Holds the four quoting styles to exact output, each test looping over its own table of raw bytes
 * and expected text. Three styles are called through the form that returns a string, which runs
 * the appending form inside it; the UTF-8 style has an appending form only. The tests share no
 * state, so cases can be added in any order.
 */
#include "cvtool/display_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/json_value.h"

namespace cvtool {
namespace {

TEST(DisplayText, QuotedShowsEveryByteWithoutControlCharacters) {
  const struct {
    // A literal with a zero byte inside needs its length given, or the string would end there: the
    // last case is 8 bytes, the zero being the fifth.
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
  const struct {
    std::string bytes;
    // Input that already reads "<0D>" comes out as "<3C>0D<3E>", so it cannot be taken for an
    // escaped carriage return.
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

// Texts from a file of any code page still make a valid JSON string: what
// is valid UTF-8 stays readable, every other byte and every control is
// escaped as the character of its number.
TEST(DisplayText, JsonUtf8StringIsValidWhateverTheBytes) {
  const struct {
    std::string bytes;
    // Without the outer quotes, which the comparison adds.
    std::string json;
  } cases[] = {
      {"plain 'text' 2:250/1", "plain 'text' 2:250/1"},
      {"a \"quote\" and C:\\Mail", "a \\\"quote\\\" and C:\\\\Mail"},
      {"tab\tline\nbell\x07"
       "del\x7F",
       "tab\\u0009line\\u000Abell\\u0007del\\u007F"},
      {std::string("zero\0byte", 9), "zero\\u0000byte"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"C1 \xC2\x85 control", "C1 \\u0085 control"},
      {"DOS \x82t\xE9", "DOS \\u0082t\\u00E9"},  // code page bytes, no UTF-8
      {"cut \xE2\x82", "cut \\u00E2\\u0082"},    // a sequence cut short at the end
      {"overlong \xC0\xAF", "overlong \\u00C0\\u00AF"},
      {"surrogate \xED\xA0\x80", "surrogate \\u00ED\\u00A0\\u0080"},
      {"beyond \xF4\x90\x80\x80 \xF5", "beyond \\u00F4\\u0090\\u0080\\u0080 \\u00F5"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, since the function appends to what is there.
    std::string json;
    append_json_utf8_string(json, c.bytes);
    EXPECT_EQ(json, "\"" + c.json + "\"") << c.bytes;
    // Parsing also catches an expected text that is itself no valid JSON.
    EXPECT_TRUE(test_support::JsonReader::parse(json)) << json;
  }
}

}  // namespace
}  // namespace cvtool
