// --help and --version as the only argument: one answer on standard output,
// no banner, no file read or written, not even the drive list looked at.
// Any other command line is the compiler's, as before.
#include <string>
#include <vector>

#include "tests/compiler/compiler_harness.h"

namespace compiler_e2e {
namespace {

using Names = std::vector<std::string>;

class CommandLineTest : public CompilerRun {
 protected:
  std::string name() const { return GetParam().name; }

  // With a drive list whose warnings a compilation would print first.
  test_support::ProgramResult answer(const std::string& option) {
    test_support::ProgramRun program;
    program.program = GetParam().program;
    program.arguments = {option};
    program.working_directory = dir.path();
    program.environment = {{"PATH", "/usr/bin:/bin"}, {"CORVANE_DRIVES", "CC=/nowhere;1=/x"}};
    return test_support::run_program(program);
  }
};

TEST_P(CommandLineTest, VersionIsOneLineAndNothingElse) {
  const auto result = answer("--version");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out,
            name() + " 2.50 (" + (GetParam().is_32_bit ? "32-bit" : "16-bit") + " layout)\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.list(), Names{});
}

TEST_P(CommandLineTest, HelpIsTheUsageTextAndNothingElse) {
  const auto result = answer("--help");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out.rfind("Usage: " + name() + " SOURCE OUTPUT\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("Source lines behind ?" + std::string(GetParam().platform) +
                            " belong to this build.\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("Exit status: 0 when OUTPUT was written, " +
                            std::to_string(GetParam().failure_code) + " on any failure.\n"),
            std::string::npos);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.list(), Names{});
}

TEST_P(CommandLineTest, WithAnotherArgumentTheOptionsAreFileNames) {
  // Two names compile as always, even names that look like options.
  dir.write("--help", "L1\nLHi\n");
  auto result = run({"--help", "--version"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.read("--version").size(), 1040u + 4 + 3);  // fixed parts, one fixup, "Hi"
  // One name too many or too few is still a usage error.
  for (const auto& arguments : std::vector<Names>{{"--help", "a", "b"}, {"--Help"}}) {
    result = run(arguments);
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, banner() + "Usage : LANGCOMP language_file_name output_file_name\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, CommandLineTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
