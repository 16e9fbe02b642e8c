/*
 * Checks the decoder of compiled language files against images built field by field, without the
 * help of the writer. One sample image with something in every section is the good case, and the
 * failure cases are mostly cut, extended or overwritten copies of it. The expected offsets follow
 * from the sizes of the sample's parts, so a change to the sample moves them in the tests as well.
 */
#include "compiler/language_file_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/byte_builder.h"

namespace compiler {
namespace {

using test_support::Bytes;

// Two messages, one remap entry of each kind, a default product string and
// one name, one ANSI entry.
std::string sample_file() {
  // The parts start at: message fixups 4, message characters 12, terminal count 19, unattended
  // count 25, product header 31, product fixups 35, product characters 1059, ANSI header 1065; the
  // file ends at 1075. The tests write some of these numbers out.
  Bytes file;
  // The explicit length keeps the zero bytes inside the literal; without it the string would end
  // after "Hi".
  file.u16(2).u16(7).u32(0).u32(3).text(std::string("Hi\0Yes\0", 7));
  file.u16(1).u16(0x003F).u16(0x0012);
  file.u16(1).u16(0xABCD).u16(0x1234);
  // Code 0 points at offset 2, past "G" and its zero byte, which is "Alf". The loop adds the other
  // 255 fixups, all at the default string.
  file.u16(256).u16(6).u32(2);
  for (int code = 1; code < 256; ++code) file.u32(0);
  file.text(std::string("G\0Alf\0", 6));
  file.u16(1).u16(6).u16(0x1B).u8(3).text("[0m");
  return file.str();
}

TEST(LanguageFileLayout, DecodesEverySectionWhereTheCountsPutIt) {
  const std::string bytes = sample_file();
  ASSERT_EQ(bytes.size(), language_file_size(2, 7, 1, 1, 6, 6));
  const LanguageFileDecoding decoding = decode_language_file(bytes);
  ASSERT_TRUE(decoding.file) << decoding.problem;
  const LanguageFile& file = *decoding.file;
  EXPECT_EQ(file.message_fixup, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(file.message_characters.offset, 12u);
  EXPECT_EQ(file.messages, std::string_view("Hi\0Yes\0", 7));
  EXPECT_EQ(file.terminal_count_offset, 19u);
  ASSERT_EQ(file.terminal_remap.size(), 1u);
  EXPECT_EQ(file.terminal_remap[0].first_half, 0x3F);
  EXPECT_EQ(file.terminal_remap[0].second_half, 0x12);
  EXPECT_EQ(file.unattended_count_offset, 25u);
  EXPECT_EQ(file.unattended_remap[0].first_half, 0xABCD);
  EXPECT_EQ(file.product_header_offset, 31u);
  EXPECT_EQ(file.product_fixup[0], 2);
  EXPECT_EQ(file.product_fixup[255], 0);
  EXPECT_EQ(file.product_characters.offset, 31u + 4 + 1024);
  EXPECT_EQ(file.ansi_header_offset, 31u + 4 + 1024 + 6);
  ASSERT_EQ(file.ansi.size(), 1u);
  EXPECT_EQ(file.ansi[0].offset, file.ansi_header_offset + 4);
  EXPECT_EQ(file.ansi[0].code, 0x1B);
  EXPECT_EQ(file.ansi[0].text, "[0m");
}

TEST(LanguageFileLayout, EmptyTablesGiveTheFixedPartsAlone) {
  // The 8 zero bytes are the message header and both remap counts; after the 256 come the product
  // bytes, the fixups and the ANSI header: 8 + 2 + 1030 = 1040 bytes.
  const std::string bytes = Bytes().zeros(8).u16(256).zeros(2 + 1024 + 4).str();
  ASSERT_EQ(bytes.size(), kFixedPartsSize);
  const LanguageFileDecoding decoding = decode_language_file(bytes);
  ASSERT_TRUE(decoding.file) << decoding.problem;
  EXPECT_EQ(decoding.file->product_fixup.size(), 256u);
}

TEST(LanguageFileLayout, SaysWhatDoesNotAddUp) {
  const std::string good = sample_file();
  const std::size_t ansi = good.size() - 10;  // the ANSI header
  // Overwrites bytes without changing the file's length, so that only the altered field can cause
  // the problem reported.
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string file = good;
    file.replace(at, bytes.size(), bytes);
    return file;
  };
  // A count of 2 sends the decoder looking for entry 1 when entry 0 has used up all 6 bytes. The
  // length byte lies at ansi + 6, behind the header and the code; raised from 3 to 4 it makes the
  // entry 3 + 4 = 7 bytes long.
  const struct {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"", "the file ends inside the message count (0 of 2 bytes)"},
      {good.substr(0, 10), "the file ends inside the message fixups (6 of 8 bytes)"},
      {good + std::string(12, 'x'), "12 bytes left after the ANSI table"},
      {good + "x", "1 byte left after the ANSI table"},
      {good.substr(0, good.size() - 1),
       "the file ends inside the ANSI translate entries (5 of 6 bytes)"},
      {with(0, Bytes().u16(1001).str()), "message count 1001 is more than 1000"},
      {with(0, Bytes().u16(0xFFFF).str()), "message count 65535 is more than 1000"},
      {with(2, Bytes().u16(32001).str()), "message bytes 32001 are more than 32000"},
      {with(19, Bytes().u16(1025).str()), "terminal remap count 1025 is more than 1024"},
      {with(31, Bytes().u16(255).str()), "product count 255 is not 256"},
      {with(33, Bytes().u16(8193).str()), "product bytes 8193 are more than 8192"},
      {with(ansi + 2, Bytes().u16(2561).str()), "ANSI bytes 2561 are more than 2560"},
      {with(ansi, Bytes().u16(2).str()), "ANSI entry 1 runs past the 6 ANSI bytes"},
      {with(ansi, Bytes().u16(0).str()), "the ANSI entries take 0 of the 6 ANSI bytes"},
      {with(ansi + 6, Bytes().u8(4).str()), "ANSI entry 0 runs past the 6 ANSI bytes"},
  };
  for (const auto& c : cases) {
    const LanguageFileDecoding decoding = decode_language_file(c.bytes);
    EXPECT_FALSE(decoding.file);
    EXPECT_EQ(decoding.problem, c.problem);
  }
}

TEST(LanguageFileLayout, StringAtFollowsAFixupToItsZeroByte) {
  // The zero bytes lie at 2 and 4. A fixup into the middle of a string gives its tail, and one on
  // a zero byte gives an empty string, not a failure.
  const std::string_view characters("ab\0c\0d", 6);
  EXPECT_EQ(string_at(characters, 0), "ab");
  EXPECT_EQ(string_at(characters, 1), "b");
  EXPECT_EQ(string_at(characters, 2), "");
  EXPECT_EQ(string_at(characters, 3), "c");
  EXPECT_FALSE(string_at(characters, 5));  // no zero byte before the end
  EXPECT_FALSE(string_at(characters, 6));
  EXPECT_FALSE(string_at(characters, -1));
  EXPECT_FALSE(string_at("", 0));
}

}  // namespace
}  // namespace compiler
