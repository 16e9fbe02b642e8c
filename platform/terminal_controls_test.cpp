#include "platform/terminal_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(TerminalControlsTest, EscapesEveryByteOfAControlAndNothingElse) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      // Names without a control read as before: backslashes, UTF-8 letters,
      // a no-break space (C2 A0), DOS code page letters (81, 9A alone).
      {"C:\\Mailer\\x1B.src", "C:\\Mailer\\x1B.src"},
      {"\xC3\x9C"
       "bersetzung \xC2\xA0.src",
       "\xC3\x9C"
       "bersetzung \xC2\xA0.src"},
      {"\x81\x9A.lng", "\x81\x9A.lng"},
      // A clipboard write and a bell, a line end, a tab, DEL and a zero byte.
      {"a\x1B]52;c;SGVsbG8=\x07.lng", "a\\x1B]52;c;SGVsbG8=\\x07.lng"},
      {"one\ntwo\tthree\x7F", "one\\x0Atwo\\x09three\\x7F"},
      {"a\0b"s, "a\\x00b"},
      // C1 controls in their UTF-8 form: the CSI, the first and the last.
      {"x\xC2\x9B"
       "31mred",
       "x\\xC2\\x9B31mred"},
      {"\xC2\x80\xC2\x9F", "\\xC2\\x80\\xC2\\x9F"},
      // A C2 that starts no control, at the end or before a letter.
      {"end\xC2", "end\xC2"},
      {"\xC2\xC2\x9B", "\xC2\\xC2\\x9B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::escape_terminal_controls(c.text), c.shown) << c.shown;
  }
}

TEST(TerminalControlsTest, TellsWhichBytesBelongToAControl) {
  const std::string text =
      "a\x1B"
      "b\xC2\x9B"
      "c\xC2";
  const bool in_control[] = {false, true, false, true, true, false, false};
  ASSERT_EQ(text.size(), std::size(in_control));
  for (std::size_t at = 0; at < text.size(); ++at) {
    EXPECT_EQ(platform::in_terminal_control(text, at), in_control[at]) << at;
  }
  EXPECT_EQ(platform::terminal_control_size(text, 1), 1u);
  EXPECT_EQ(platform::terminal_control_size(text, 3), 2u);
  EXPECT_EQ(platform::terminal_control_size(text, 4), 0u);  // the second byte of one
}

}  // namespace
