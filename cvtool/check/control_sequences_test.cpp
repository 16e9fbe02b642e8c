/*
 * Pins down how control sequences are picked out of a message text, how two lists of them are
 * compared and how they are worded for a report. The first test feeds raw texts to
 * control_sequences and checks that append_control_signature writes the same sequences into one
 * string. The second hands ready-made lists to control_difference and name_controls, so its
 * expected sentences do not depend on the splitting. Both run over tables of cases, where a new
 * case is one more row.
 */
#include "cvtool/check/control_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvtool {
namespace {

// An ESC with '[' is taken with its parameters and final letter as one sequence, while a lone ESC,
// a carriage return, a bell or 0x7F is an entry by itself. A line feed counts only when it is not
// the line end, so "Two\nlines\n" gives one. A sequence that the text cuts off is kept as far as
// it goes. Bytes such as 0x84 and 0xE1 are letters and give nothing. The literal before "7" is
// split because a hexadecimal escape would otherwise take the 7 as another digit.
TEST(ControlSequencesTest, AnsiSequencesWholeOtherControlsAlone) {
  const struct {
    const char* text;
    std::vector<std::string> sequences;
  } cases[] = {
      {"Plain text\n", {}},
      {"Welcome\r\n", {"\r"}},
      {"\x1b[1;33mYellow\x1b[0m and a bell\a\n", {"\x1b[1;33m", "\x1b[0m", "\a"}},
      {"Two\nlines\n", {"\n"}},   // only the last line feed is the line end
      {"Welcome\r\n  ", {"\r"}},  // the line end, blanks after it
      {"Two\nlines\n ", {"\n"}},
      {"Blank\n before\n", {"\n"}},
      {"\x1b[H\x1b"
       "7\x7f",
       {"\x1b[H", "\x1b", "\x7f"}},
      {"cut \x1b[1;", {"\x1b[1;"}},
      {"\x84 and \xe1 are letters", {}},
  };
  for (const auto& c : cases) {
    // Names the text in a failure message, since both checks below run once for each row.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(control_sequences(c.text), c.sequences);
    std::string signature;
    append_control_signature(signature, c.text);
    std::string expected;
    // Each sequence is closed by a zero byte, the last one too, so the borders between sequences
    // stay visible: "\r" and "\a" become the four bytes 0D 00 07 00. The character is added by
    // itself because a "\0" literal would append nothing.
    for (const std::string& sequence : c.sequences) expected += sequence + '\0';
    EXPECT_EQ(signature, expected);
  }
}

// Equal lists give an empty string; otherwise one difference is described, the first. With ESC[0m
// slipped in before ESC[1;33m, the later entries still match, so it is reported as an addition and
// not as a replacement. In the row with ESC[33m for ESC[1;33m the bell is lost as well, yet only
// the changed colour is named.
TEST(ControlSequencesTest, DifferencesSayWhatTheTerminalGets) {
  const struct {
    std::vector<std::string> reference;
    std::vector<std::string> translation;
    std::string difference;
  } cases[] = {
      {{"\x1b[1;33m"}, {"\x1b[1;33m"}, ""},
      {{"\x1b[1;33m"},
       {"\x1b[1;31m"},
       "the terminal is sent \"\\x1B[1;31m\" where the reference sends \"\\x1B[1;33m\""},
      {{"\x1b[1;33m", "\a"}, {"\a"}, "the terminal is not sent the reference's \"\\x1B[1;33m\""},
      {{"\r", "\x1b[1;33m", "\a"},
       {"\r", "\x1b[0m", "\x1b[1;33m", "\a"},
       "the terminal is sent \"\\x1B[0m\" that the reference does not send"},
      {{"\x1b[1m", "\x1b[1;33m", "\a"},
       {"\x1b[1m", "\x1b[33m"},
       "the terminal is sent \"\\x1B[33m\" where the reference sends \"\\x1B[1;33m\""},
      {{"\r", "\a"}, {"\r"}, "the terminal is not sent the reference's \"\\x07\""},
      {{}, {"\x1b"}, "the terminal is sent \"\\x1B\" that the reference does not send"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(control_difference(c.reference, c.translation), c.difference);
  }
  // The wording follows the number of sequences: none, one in the singular, several in the plural
  // with a blank between the quoted names. A carriage return is shown as \r, a bell as \x07.
  EXPECT_EQ(name_controls({}), "no control sequence");
  EXPECT_EQ(name_controls({"\r"}), "the control sequence \"\\r\"");
  EXPECT_EQ(name_controls({"\x1b[0m", "\a"}), "the control sequences \"\\x1B[0m\" \"\\x07\"");
}

}  // namespace
}  // namespace cvtool
