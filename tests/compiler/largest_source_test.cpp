// The largest source the language file allows: every table filled to its
// capacity. It must compile, and quickly (the time is recorded).
#include "tests/support/largest_source.h"

#include <chrono>
#include <string>

#include "tests/compiler/compiler_harness.h"

namespace compiler_e2e {

namespace {

class LargestSourceTest : public CompilerRun {};

TEST_P(LargestSourceTest, FillsEveryTableToItsCapacity) {
  const auto start = std::chrono::steady_clock::now();
  const auto result = compile(largest_source());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  RecordProperty(
      "milliseconds",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));

  const long size = 1040 + 4 * 1000 + 32000 + 4 * 1024 + 4 * 1024 + 8192 + 2560;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, banner() + progress(1000, 1024, 1024, 20, size));
  const std::string file = dir.read("out.lng");
  ASSERT_EQ(static_cast<long>(file.size()), size);
  // The section headers where the sizes put them.
  EXPECT_EQ(file.substr(0, 4), Bytes().u16(1000).u16(32000).str());
  const std::size_t products = 4 + 4000 + 32000 + 2 + 4096 + 2 + 4096;
  EXPECT_EQ(file.substr(products, 4), Bytes().u16(256).u16(8192).str());
  EXPECT_EQ(file.substr(products + 4 + 1024 + 8192, 4), Bytes().u16(20).u16(2560).str());
}

// Distinct texts that fill the message memory to its last byte all reach
// the file, each where its fixup says.
TEST_P(LargestSourceTest, MessagesFillingTheMessageMemoryExactlyAllReachTheFile) {
  std::string source = "L160\n";
  Bytes fixups, characters;
  for (int i = 0; i < 160; ++i) {
    const std::string text = "Message " + std::to_string(1000 + i) + std::string(187, 'a' + i % 26);
    ASSERT_EQ(text.size(), 199u);
    source += "L" + text + "\n";
    fixups.u32(200 * i);
    characters.text(text).u8(0);
  }
  const auto result = compile(source);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string expected = Bytes()
                                   .u16(160)
                                   .u16(32000)
                                   .text(fixups.str())
                                   .text(characters.str())
                                   .u16(0)
                                   .u16(0)
                                   .u16(256)
                                   .u16(0)
                                   .zeros(1024)
                                   .u16(0)
                                   .u16(0)
                                   .str();
  EXPECT_EQ(dir.read("out.lng"), expected);
}

INSTANTIATE_TEST_SUITE_P(Builds, LargestSourceTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
