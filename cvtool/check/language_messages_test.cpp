#include "cvtool/check/language_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/escape_decoder.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

class LanguageMessagesTest : public ::testing::Test {
 protected:
  // EXPECT_TRUE reports the problem but does not stop the test, so a failed read returns an empty
  // result rather than dereferencing an empty optional.
  LanguageMessages read(const std::string& source) {
    dir.write("l.src", source);
    ReadMessages read = read_language_messages(disk, dir / "l.src");
    EXPECT_TRUE(read.messages) << read.problem;
    return read.messages ? *read.messages : LanguageMessages{};
  }

  test_support::TempDir dir;
  test_support::FailingDisk disk;
};

// Every text reads as the compiler's decoder gives it, wherever its escapes
// and comments stand.
TEST_F(LanguageMessagesTest, TextsAreDecodedAsTheCompilerDecodesThem) {
  const std::vector<std::string> texts = {
      "Plain text",        "Ends in a line feed\\n", "\\x1b[0m at the start", "A\\x41\\0102C",
      "Semicolon\\; kept", "Comment ; dropped",      "Zero\\0 ends it",       "\\\\ and \\q",
      "Trailing blank ",   "Bell\\x07\\n",
  };
  std::string source = "L" + std::to_string(texts.size()) + "\n";
  for (const std::string& text : texts) source += "L" + text + "\n";
  const LanguageMessages messages = read(source);
  ASSERT_EQ(messages.builds[0].messages.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string decoded = texts[i];
    compiler::decode_escapes(decoded.data());
    // Decoding works in place and leaves the string's size as it was, so the string is cut at its
    // first zero byte, where a message ends too.
    decoded.resize(std::char_traits<char>::length(decoded.c_str()));
    EXPECT_EQ(messages.text(messages.builds[0].messages[i]), decoded) << texts[i];
    EXPECT_EQ(messages.text(messages.builds[1].messages[i]), decoded) << texts[i];
    EXPECT_EQ(messages.builds[0].messages[i].where, static_cast<long>(i) + 2);
  }
}

TEST_F(LanguageMessagesTest, EachBuildReadsItsOwnPlatformLines) {
  const LanguageMessages messages =
      read("; comment\nL3\nLOne\n?OS2LTwo (OS/2)\n?DOSLTwo (DOS)\n?os2LNeither\nLThree\n");
  EXPECT_FALSE(messages.compiled);
  const struct {
    int build;
    const char* second;
    long line;
  } cases[] = {{0, "Two (OS/2)", 4}, {1, "Two (DOS)", 5}};
  for (const auto& c : cases) {
    const BuildMessages& build = messages.builds[c.build];
    ASSERT_EQ(build.messages.size(), 3u);
    EXPECT_EQ(build.count, 3);
    EXPECT_EQ(messages.text(build.messages[1]), c.second);
    EXPECT_EQ(build.messages[1].where, c.line);
    EXPECT_TRUE(build.messages[1].one_build_only);
    EXPECT_FALSE(build.messages[2].one_build_only);
    EXPECT_EQ(build.messages[2].where, 7);
  }
}

// A source with more messages than a compiled file holds keeps the first
// ones and counts them all.
TEST_F(LanguageMessagesTest, MessagesBeyondWhatACompiledFileHoldsAreCountedOnly) {
  std::string source = "L1001\n";
  for (int i = 0; i < 1001; ++i) source += "LMessage " + std::to_string(i) + "\n";
  const LanguageMessages messages = read(source);
  EXPECT_EQ(messages.builds[0].count, 1001);
  // The texts are numbered from 0, so the last of the 1000 kept is "Message 999"; "Message 1000"
  // only raises the count.
  EXPECT_EQ(messages.builds[0].messages.size(), 1000u);
  EXPECT_EQ(messages.text(messages.builds[0].messages.back()), "Message 999");
}

// A file is told a source or a compiled file without its messages read;
// what is neither says why.
TEST_F(LanguageMessagesTest, AProbeTellsSourcesFromCompiledFilesAndNeither) {
  dir.write("l.src", "L1\nLOne\n");
  // A second byte below 4 may begin a compiled file; these sections do not
  // add up to the size, so it is a source.
  dir.write("odd.src", std::string("L\x01\x02 binary", 9));
  dir.make_dir("folder");
  const struct {
    const char* name;
    LanguageFileKind kind;
    const char* problem;
  } cases[] = {
      {"l.src", LanguageFileKind::kSource, ""},
      {"odd.src", LanguageFileKind::kSource, ""},
      {"missing.src", LanguageFileKind::kNeither, "no such file"},
      {"folder", LanguageFileKind::kNeither, "not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LanguageFileProbe probe = probe_language_file(disk, dir / c.name);
    EXPECT_EQ(probe.kind, c.kind);
    EXPECT_EQ(probe.problem, c.problem);
  }
}

}  // namespace
}  // namespace cvtool
