// cvtool's command line: --help, --version, and every wrong command line.
#include <string>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

class CommandLineTest : public CvtoolRun, public testing::Test {};

TEST_F(CommandLineTest, VersionAndHelp) {
  const auto version = cvtool({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "cvtool 2.50 (reads both layouts)\n");
  EXPECT_EQ(version.err, "");

  const auto help = cvtool({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.rfind(kUsage + "\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("Exit status: 0 all well"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

TEST_F(CommandLineTest, AWrongCommandLineNamesTheProblemAndShowsTheUsage) {
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{}, "no verb given"},
      {{"dump", "x"}, "unknown verb dump"},
      {{"show"}, "show: no file named"},
      {{"show", "--yaml", "x"}, "show: unknown option --yaml"},
      {{"diff", "a"}, "diff: two files are compared"},
      {{"diff", "a", "b", "c"}, "diff: two files are compared"},
      {{"diff", "-q", "a", "b"}, "diff: unknown option -q"},
      {{"decompile"}, "decompile: one compiled language file is read"},
      {{"decompile", "a", "b"}, "decompile: one compiled language file is read"},
      {{"decompile", "a", "-o"}, "decompile: -o needs a file name"},
      {{"decompile", "a", "-o", "b", "-o", "c"}, "decompile: -o given twice"},
      {{"decompile", "--json", "a"}, "decompile: unknown option --json"},
      {{"show", "--16", "a"}, "show: unknown option --16"},
      {{"diff", "--reference", "a", "b"}, "diff: unknown option --reference"},
      {{"check", "-o", "a"}, "check: unknown option -o"},
  };
  for (const auto& c : cases) {
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "cvtool: " + c.problem + "\n" + kUsage);
  }
}

// "--" ends the options, so a file may be named like one.
TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
  compile(LANGCOMPP_PATH, "", "--json");
  const auto result = cvtool({"show", "--", "--json"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out.rfind("--json: compiled language file", 0), 0u) << result.out;
}

}  // namespace
}  // namespace cvtool_e2e
