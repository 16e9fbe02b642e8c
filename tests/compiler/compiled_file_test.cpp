// Complete runs: the compiled language file, byte for byte.
#include <string>
#include <vector>

#include "tests/compiler/compiler_harness.h"

namespace compiler_e2e {
namespace {

using Names = std::vector<std::string>;

class CompiledFileTest : public CompilerRun {};

TEST_P(CompiledFileTest, WorkedExample) {
  const auto result = compile(
      " a line that starts with a blank\n"
      "L3 0\n"
      "LFirst message\\n\n"
      "?OS2LSecond message\n"
      "?DOSLSecond message (DOS)\n"
      "LThird ; a comment\n"
      "A001B \\x1b[0m\n"
      "P-1 Generic\n"
      "P0 Alpha\n"
      "P1\n"
      "T12 3F\n");
  // Each build keeps just the line with its own prefix, so the text size and the third offset
  // depend on which one won.
  const std::string second = GetParam().is_32_bit ? "Second message" : "Second message (DOS)";
  Bytes file;
  // The text size is 15 + (second + 1) + 7 bytes, zero ends included, which is 23 plus the length
  // of the second text.
  file.u16(3)
      .u16(37 + static_cast<unsigned>(second.size()) - 14)
      .u32(0)
      .u32(15)
      .u32(15 + static_cast<std::uint32_t>(second.size()) + 1)
      .text("First message\n")
      .u8(0)
      .text(second)
      .u8(0)
      .text("Third ")
      .u8(0)
      .u16(1)
      .u16(0x3F)
      .u16(0x12)
      .u16(0)
      .u16(256)
      .u16(14)
      .u32(8);
  // Code 0 was written above as 8, just past "Generic" and its zero. P1 has no name, so it stays
  // at 0, the P-1 default, like the codes never mentioned.
  for (int code = 1; code < 256; ++code) file.u32(0);
  // The ANSI part is one entry of 7 bytes: a two-byte key, a length byte and four characters.
  file.text("Generic").u8(0).text("Alpha").u8(0).u16(1).u16(7).u16(0x1B).u8(4).text("\x1b[0m");

  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, banner() + progress(3, 1, 0, 1, static_cast<long>(file.str().size())));
  EXPECT_EQ(dir.read("out.lng"), file.str());
  EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
}

TEST_P(CompiledFileTest, ASourceWithNothingInItGivesTheFixedPartsAlone) {
  dir.write("out.lng", "an older file");  // replaced as a whole
  const auto result = compile("; nothing but a comment\n");
  // Four empty counts and sizes take 8 bytes, the product code header 4, its offsets 1024 and the
  // empty ANSI header 4: 1040 in all.
  const std::string fixed = Bytes().zeros(8).u16(256).u16(0).zeros(1024).zeros(4).str();
  ASSERT_EQ(fixed.size(), 1040u);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, banner() + progress(0, 0, 0, 0, 1040));
  EXPECT_EQ(dir.read("out.lng"), fixed);
  EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
}

TEST_P(CompiledFileTest, FixupsRemapsAndAnsiEntries) {
  const std::string prefix = std::string("?") + GetParam().platform;
  const std::string source =
      "L4\n"
      "LHi\n"
      "LYes\n" +
      prefix +
      "L\\x41\\0102\\b;\n"  // "AB " for this build only
      "LLast \\\\ one\n"
      "P-1 Unknown\n"
      "P0 Zero\n"
      "P255 Top;most  \n"
      "P7\n"
      "P300 Ignored\n"
      "T1234 ABCD\n"
      "T1\n"
      "U0 FFFF\n"
      "A0041 abc\n"
      "A0000 \\0\n"
      "A1B2C x\\by\n";
  const auto result = compile(source);
  Bytes file;
  // The text size adds up the four texts with their zeros, and each offset is the sum of the sizes
  // before it: 0, 3, 7, 11. Remap pairs are stored target first, and T1 without a target gets 0.
  file.u16(4)
      .u16(3 + 4 + 4 + 11)
      .u32(0)
      .u32(3)
      .u32(7)
      .u32(11)
      .text("Hi")
      .u8(0)
      .text("Yes")
      .u8(0)
      .text("AB ")
      .u8(0)
      .text("Last \\ one")
      .u8(0)
      .u16(2)
      .u16(0xABCD)
      .u16(0x1234)
      .u16(0)
      .u16(1)
      .u16(1)
      .u16(0xFFFF)
      .u16(0)
      .u16(256)
      .u16(8 + 5 + 9);
  // "Zero" starts after the 8 bytes of "Unknown", "Top;most" after 5 more, at 13. P7 has no name
  // and P300 is past the table, so neither changes an offset.
  file.u32(8);
  for (int code = 1; code < 255; ++code) file.u32(0);
  file.u32(13);
  file.text("Unknown")
      .u8(0)
      .text("Zero")
      .u8(0)
      .text("Top;most")
      .u8(0)
      .u16(3)
      .u16(6 + 4 + 6)
      .u16(0x41)
      .u8(3)
      .text("abc")
      .u16(0)
      .u8(1)
      .u8(0)
      .u16(0x1B2C)
      .u8(3)
      .text("x y");

  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, banner() + progress(4, 2, 1, 3, static_cast<long>(file.str().size())));
  EXPECT_EQ(dir.read("out.lng"), file.str());

  // The same source gives the same bytes every time.
  ASSERT_EQ(run({"lang.src", "again.lng"}).exit_status, 0);
  EXPECT_EQ(dir.read("again.lng"), file.str());
}

TEST_P(CompiledFileTest, WithoutADefaultLineCodesPointAtTheFirstName) {
  const auto result = compile("P3 Three\nP4 Four\n");
  Bytes file;
  file.zeros(8).u16(256).u16(11);
  // "Three" sits at 0 and "Four" at 6, so code 3 and the codes without a name share offset 0.
  for (int code = 0; code < 256; ++code) file.u32(code == 4 ? 6 : 0);
  file.text("Three").u8(0).text("Four").u8(0).zeros(4);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner() + progress(0, 0, 0, 0, 1051));
  EXPECT_EQ(dir.read("out.lng"), file.str());
}

TEST_P(CompiledFileTest, ProductCodesFollowTheBuildsWidth) {
  // 65535 is -1 in the 16-bit build (the default string) and out of range
  // in the 32-bit build.
  const auto result = compile("P65535 Any\n");
  Bytes file;
  // As the default string "Any" lies at offset 0, the offsets are zero in both builds; just the
  // name size and the name differ.
  file.zeros(8).u16(256).u16(GetParam().is_32_bit ? 0 : 4).zeros(1024);
  if (!GetParam().is_32_bit) file.text("Any").u8(0);
  file.zeros(4);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("out.lng"), file.str());
}

TEST_P(CompiledFileTest, TheExampleSourceCompilesInBothBuilds) {
  const std::string example = test_support::read_file(EXAMPLE_SOURCE);
  // An empty source compiles too, so without this check the test could pass with no example at
  // all.
  ASSERT_FALSE(example.empty());
  const auto result = compile(example);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const std::string file = dir.read("out.lng");
  EXPECT_NE(result.err.find("Size of complete table: " + std::to_string(file.size()) + "\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, CompiledFileTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
