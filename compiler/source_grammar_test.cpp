/*
 * Tests the line rules of a language source one stage at a time: filing by prefix and kind, the
 * forms of 'A', 'P', 'T' and 'U' lines, and the tally that turns decoded 'L' lines into a header
 * or messages. Where a rule depends on the build, the same line is read with the values of the
 * 32-bit and the 16-bit build and both results are compared. Several of the functions take a
 * writable line and some cut it in place, so the cases are copied into strings first.
 */
#include "compiler/source_grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace compiler {
namespace {

TEST(SourceGrammar, LinesAreFiledByKindAndPlatformPrefix) {
  const struct {
    const char* line;
    LineKind in32;
    LineKind in16;
    int prefixes32;
    int prefixes16;
    std::size_t text_offset;  // where the line kind stands, in the build that takes the line
  } cases[] = {
      {"LHello", LineKind::kMessage, LineKind::kMessage, 0, 0, 0},
      {"A001B x", LineKind::kAnsi, LineKind::kAnsi, 0, 0, 0},
      {"P1 X", LineKind::kProduct, LineKind::kProduct, 0, 0, 0},
      {"T1 2", LineKind::kTerminalRemap, LineKind::kTerminalRemap, 0, 0, 0},
      {"U1 2", LineKind::kUnattendedRemap, LineKind::kUnattendedRemap, 0, 0, 0},
      {"?OS2LHi", LineKind::kMessage, LineKind::kOtherPlatform, 1, 0, 4},
      {"?DOS?DOSLHi", LineKind::kOtherPlatform, LineKind::kMessage, 0, 2, 8},
      {"?OS2?DOSLHi", LineKind::kOtherPlatform, LineKind::kOtherPlatform, 1, 0, 4},
      {"?os2LHi", LineKind::kOtherPlatform, LineKind::kOtherPlatform, 0, 0, 0},
      {"?OS", LineKind::kOtherPlatform, LineKind::kOtherPlatform, 0, 0, 0},
      {"?OS2 LHi", LineKind::kIgnored, LineKind::kOtherPlatform, 1, 0, 4},
      {"lHello", LineKind::kIgnored, LineKind::kIgnored, 0, 0, 0},
      {" LHello", LineKind::kIgnored, LineKind::kIgnored, 0, 0, 0},
      {";LHello", LineKind::kIgnored, LineKind::kIgnored, 0, 0, 0},
      {"", LineKind::kIgnored, LineKind::kIgnored, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Each build gets its own copy, and the returned text points into that copy, so an offset is
    // only meaningful against the same string.
    std::string line32 = c.line;
    std::string line16 = c.line;
    const SourceLine in32 =
        classify_source_line(line32.data(), build_variants::kOs2Build.platform_name);
    const SourceLine in16 =
        classify_source_line(line16.data(), build_variants::kDosBuild.platform_name);
    EXPECT_EQ(in32.kind, c.in32) << c.line;
    EXPECT_EQ(in16.kind, c.in16) << c.line;
    EXPECT_EQ(in32.prefixes, c.prefixes32) << c.line;
    EXPECT_EQ(in16.prefixes, c.prefixes16) << c.line;
    // A matched prefix shows that the 32-bit build took the line. Without one the 16-bit result is
    // used, which also serves lines with no prefix, where both builds give offset 0.
    const bool taken_by_32 = in32.prefixes > 0;
    const SourceLine& taken = taken_by_32 ? in32 : in16;
    const std::string& line = taken_by_32 ? line32 : line16;
    // When the line belongs to another platform, text points at the prefix that failed, not at a
    // line kind, so the offset is not compared. "?DOS?DOSLHi" does reach the check: two prefixes
    // of four characters put the 'L' at 8.
    if (taken.kind != LineKind::kOtherPlatform) {
      EXPECT_EQ(static_cast<std::size_t>(taken.text - line.data()), c.text_offset) << c.line;
    }
  }
}

// The reader passes over, without looking further, every line whose first
// byte may_hold_a_line_kind() rules out: each such line must be ignored.
TEST(SourceGrammar, LinesRuledOutByTheirFirstByteAreIgnored) {
  // The counter is an int so that it can pass 255 and end the loop; a byte-sized one would wrap to
  // 0.
  for (int byte = 0; byte < 256; ++byte) {
    const char first = static_cast<char>(byte);
    if (may_hold_a_line_kind(first)) continue;
    // The rest of the line holds a valid kind letter and numbers, so only the first byte can be
    // the reason for ignoring it. For byte 0 the line is simply empty to the classifier.
    std::string line = std::string(1, first) + "1 2 LHi";
    EXPECT_EQ(classify_source_line(line.data(), "OS2").kind, LineKind::kIgnored) << byte;
  }
}

TEST(SourceGrammar, AnsiLineForm) {
  const struct {
    const char* line;
    AnsiForm form;
    std::optional<std::uint16_t> code;
    const char* text;  // for the entry form
  } cases[] = {
      {"A0041 x y", AnsiForm::kEntry, 0x41, "x"},
      {"A001B \\x1b[0m\n", AnsiForm::kEntry, 0x1B, "\\x1b[0m\n"},
      {"A0041 \n", AnsiForm::kEntry, 0x41, "\n"},
      {"A0041 ", AnsiForm::kEntry, 0x41, ""},
      {"Azzzz x", AnsiForm::kEntry, std::nullopt, "x"},
      {"A12345 x", AnsiForm::kNoBlankAfterCode, 0x1234, nullptr},
      {"A0041  x", AnsiForm::kTextStartsWithBlank, 0x41, nullptr},
      {"A41 x", AnsiForm::kNoBlankAfterCode, 0x41, nullptr},
      {"A0041", AnsiForm::kNoBlankAfterCode, 0x41, nullptr},
      {"A0041\n", AnsiForm::kNoBlankAfterCode, 0x41, nullptr},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(ansi_line_form(line.c_str()), c.form) << c.line;
    // The code is read whatever the form: "A12345 x" has no blank in position 6, yet its first
    // four digits still give 0x1234.
    EXPECT_EQ(ansi_code(line.c_str()), c.code) << c.line;
    // Comes last because ansi_text() writes a zero byte over the first blank. It is called for
    // entry forms only: it starts at line + 6, which for "A0041" lies beyond the terminating zero.
    if (c.text != nullptr) {
      EXPECT_STREQ(ansi_text(line.data()), c.text) << c.line;
    }
  }
}

// The 16-bit build keeps the low 16 bits as a signed number: 70000 - 65536 is 4464, and 65535
// becomes -1, the default code. 99999999999 first saturates to 0x7FFFFFFF, whose low half is again
// -1. "PName" has no digits, so the code is 0 and the name starts right behind the 'P'.
TEST(SourceGrammar, ProductCodeKeepsTheBuildsWidth) {
  const struct {
    const char* line;
    std::int32_t full_code;
    std::int32_t in32;
    std::int32_t in16;
    const char* name;
  } cases[] = {
      {"P-1 Generic", -1, -1, -1, "Generic"},
      {"P0 Alpha\n", 0, 0, 0, "Alpha"},
      {"P1", 1, 1, 1, ""},
      {"PName", 0, 0, 0, "Name"},
      {"P 7\tTab", 7, 7, 7, "\tTab"},  // only spaces are stepped over
      {"P5  Name ; not a comment  \n", 5, 5, 5, "Name ; not a comment"},
      {"P65535 X", 65535, 65535, -1, "X"},
      {"P65536 X", 65536, 65536, 0, "X"},
      {"P70000 X", 70000, 70000, 4464, "X"},
      {"P99999999999 X", 2147483647, 2147483647, -1, "X"},
  };
  for (const auto& c : cases) {
    // read_product_line() ends the name with a zero byte inside the line, so the second build must
    // not read the string the first one has cut.
    std::string line32 = c.line;
    std::string line16 = c.line;
    const ProductLine in32 =
        read_product_line(line32.data(), build_variants::kOs2Build.product_code_bits);
    const ProductLine in16 =
        read_product_line(line16.data(), build_variants::kDosBuild.product_code_bits);
    EXPECT_EQ(in32.full_code, c.full_code) << c.line;
    EXPECT_EQ(in16.full_code, c.full_code) << c.line;
    EXPECT_EQ(in32.code, c.in32) << c.line;
    EXPECT_EQ(in16.code, c.in16) << c.line;
    EXPECT_STREQ(in32.name, c.name) << c.line;
    EXPECT_EQ(in32.length, std::string(c.name).size()) << c.line;
  }
}

// The number written first lands in second_half: "T12 3F" gives {0x3F, 0x12}. With one number,
// first_half stays zero.
TEST(SourceGrammar, RemapLineFillsTheSecondHalfFirst) {
  const struct {
    const char* line;
    int numbers;
    RemapEntry entry;
  } cases[] = {
      {"T12 3F", 2, {0x3F, 0x12}},
      {"U1b 2d00\n", 2, {0x2D00, 0x1B}},
      {"T1", 1, {0, 1}},
      {"T", 0, {0, 0}},
      {"T; 1 2", 0, {0, 0}},
      {"T12345 1", 2, {1, 0x2345}},  // each number keeps its low 16 bits
  };
  for (const auto& c : cases) {
    const RemapLine remap = read_remap_line(c.line);
    EXPECT_EQ(remap.numbers, c.numbers) << c.line;
    EXPECT_EQ(remap.entry.first_half, c.entry.first_half) << c.line;
    EXPECT_EQ(remap.entry.second_half, c.entry.second_half) << c.line;
  }
  // The number as read stays whole beside the entry, which holds only 0x2345 of it.
  EXPECT_EQ(read_remap_line("T12345 1").first, 0x12345u);
}

// Runs one tally through a whole opening sequence, so the order of the calls matters: lines that
// are empty, have no number or declare 0 leave the header pending, and " 2 0" then settles it at
// 2.
TEST(SourceGrammar, HeaderIsPendingUntilACountOtherThanZero) {
  MessageTally tally;
  EXPECT_EQ(tally_message_line(tally, "", 32), MessageLine::kEmpty);
  EXPECT_EQ(tally_message_line(tally, "Hello", 32), MessageLine::kNotAHeader);
  EXPECT_EQ(tally_message_line(tally, "0 messages", 32), MessageLine::kHeader);
  EXPECT_EQ(tally.declared, 0);
  EXPECT_EQ(tally_message_line(tally, " 2 0", 32), MessageLine::kHeader);
  EXPECT_EQ(tally.declared, 2);
  EXPECT_EQ(tally_message_line(tally, "7", 32), MessageLine::kStored);  // now a message
  EXPECT_EQ(tally_message_line(tally, "", 32), MessageLine::kEmpty);
  EXPECT_EQ(tally.messages_read, 1);
  // The one character of "7" plus its zero byte; the header and the empty lines add nothing.
  EXPECT_EQ(tally.running_total, 2);
}

// A count of -1 is kept as it is in both widths and, being other than 0, ends the wait for a
// header.
TEST(SourceGrammar, DeclaredCountKeepsTheBuildsWidth) {
  const struct {
    const char* header;
    std::int32_t in32;
    std::int32_t in16;
  } cases[] = {
      {"9", 9, 9},
      {"65537", 65537, 1},
      {"70000", 70000, 4464},
      {"-1", -1, -1},
  };
  for (const auto& c : cases) {
    MessageTally in32;
    MessageTally in16;
    tally_message_line(in32, c.header, build_variants::kOs2Build.declared_count_bits);
    tally_message_line(in16, c.header, build_variants::kDosBuild.declared_count_bits);
    EXPECT_EQ(in32.declared, c.in32) << c.header;
    EXPECT_EQ(in16.declared, c.in16) << c.header;
  }
  // 65536 keeps no bits in the 16-bit build: the header stays pending.
  MessageTally tally;
  tally_message_line(tally, "65536", build_variants::kDosBuild.declared_count_bits);
  EXPECT_EQ(tally.declared, 0);
}

TEST(SourceGrammar, MessagesBeyondACapacityAreCountedNotStored) {
  MessageTally by_bytes;
  // Set directly to skip the header stage; with 0 here the big text would be tried as a header and
  // turned down.
  by_bytes.declared = 5;
  const std::string big(15999, 'x');  // 16000 bytes with its zero byte
  EXPECT_EQ(tally_message_line(by_bytes, big.c_str(), 32), MessageLine::kStored);
  EXPECT_EQ(tally_message_line(by_bytes, big.c_str(), 32), MessageLine::kStored);  // exactly full
  EXPECT_EQ(tally_message_line(by_bytes, "y", 32), MessageLine::kNotStored);
  // Two messages of 16000 bytes and the 2 bytes of "y": a message that is not stored still adds to
  // both totals.
  EXPECT_EQ(by_bytes.running_total, 32002);
  EXPECT_EQ(by_bytes.messages_read, 3);

  MessageTally by_count;
  by_count.declared = 1;
  // One below the pointer capacity, so "last" takes the final place and "over" fails on the count
  // alone, its bytes being few. The declared count of 1 plays no part in the limit.
  by_count.messages_read = kMessagePointerCount - 1;
  EXPECT_EQ(tally_message_line(by_count, "last", 32), MessageLine::kStored);
  EXPECT_EQ(tally_message_line(by_count, "over", 32), MessageLine::kNotStored);
}

}  // namespace
}  // namespace compiler
