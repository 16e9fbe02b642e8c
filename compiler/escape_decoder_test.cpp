#include "compiler/escape_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace compiler {
namespace {

struct EscapeCase {
  std::string text;
  std::string decoded;  // every decoded byte, zero bytes included
};

TEST(EscapeDecoderTest, DecodesInPlace) {
  const EscapeCase cases[] = {
      {"plain text", "plain text"},
      {"First message\\n\n", "First message\n"},
      {"line\n after", "line"},
      {"Third ; a comment", "Third "},
      {"\\x41", "A"},
      {"\\X41", "A"},
      {"\\0101", "A"},
      {"\\b", " "},
      {"\\;", ";"},
      {"\\\\", "\\"},
      {"\\q", "q"},
      {"\\r\\n", "\r\n"},
      {"n r b x 0", "n r b x 0"},  // the letters alone are themselves
      {"\\x1b0", "\xB0"},          // every hexadecimal digit that follows
      {"\\x1b[0m", "\x1b[0m"},
      {"\\x0x41", "A"},            // strtol's 0x prefix
      {"\\x 41", "A"},             // and its leading white space
      {"\\x-1", "\xFF"},           // and its sign; the low 8 bits
      {"\\xfffffffffff", "\xFF"},  // saturated, still the low 8 bits
      {"\\x-fffffffffff", std::string(1, '\0')},
      {"\\xg", std::string("\0g", 2)},  // no digit: a zero byte, nothing consumed
      {"\\x", std::string(1, '\0')},    // at the very end of the text
      {"\\x\n", std::string(1, '\0')},
      {"\\0", std::string(1, '\0')},
      {"Hello\\0World", std::string("Hello\0World", 11)},
      {"\\08", std::string("\0"
                           "8",
                           2)},
      {"end\\", "end"},  // a lone backslash at the end is dropped
      {"end\\\n", "end"},
      {"\\\\ and \\;", "\\ and ;"},
      {"\xC4\xE9\x01", "\xC4\xE9\x01"},  // any other byte is itself
  };
  for (const auto& c : cases) {
    std::string buffer = c.text;
    const std::size_t length = decode_escapes(buffer.data());
    EXPECT_EQ(std::string(buffer.data(), length), c.decoded) << c.text;
    EXPECT_EQ(buffer[length], '\0') << c.text;
    EXPECT_LE(length, c.text.size()) << c.text;
  }
}

TEST(EscapeDecoderTest, CountsNumbersWiderThanAByte) {
  const struct {
    const char* text;
    int wide;
  } cases[] = {
      {"\\x41 \\0377 \\xff", 0},
      {"\\x1b0", 1},  // the 0 belongs to the number
      {"\\0777", 1},
      {"\\x-1", 1},
      {"\\x1b0\\x100; \\x100", 2},  // nothing after the comment counts
      {"\\xg", 0},
  };
  for (const auto& c : cases) {
    std::string buffer = c.text;
    int wide = 0;
    decode_escapes(buffer.data(), &wide);
    EXPECT_EQ(wide, c.wide) << c.text;
  }
}

}  // namespace
}  // namespace compiler
