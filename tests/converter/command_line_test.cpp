// --help and --version: one answer on standard output, no banner, no file
// read or written, not even the drive list looked at; every other argument
// is still ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/converter/converter_harness.h"

namespace converter_e2e {
namespace {

class CommandLineTest : public ConverterTest {
 protected:
  // A node that a conversion would complete, so any file touched shows.
  void SetUp() override {
    make_mail_directories();
    dir.write("Corvane.Cfg", std::string(kTexts) + "Address 2:250/100\n");
  }

  // `drives` is the value of CORVANE_DRIVES, when set.
  test_support::ProgramResult run_with(const std::vector<std::string>& arguments,
                                       const char* drives = nullptr) {
    test_support::ProgramRun program;
    program.program = build().program;
    program.arguments = arguments;
    program.working_directory = dir.path();
    program.environment = {{"PATH", "/usr/bin:/bin"}, {"CORVANE", dir.path() + "/"}};
    if (drives != nullptr) program.environment["CORVANE_DRIVES"] = drives;
    return test_support::run_program(program);
  }

  // A drive list whose warnings a conversion would print first.
  static constexpr const char* kBadDrives = "CC=/nowhere;1=/x";

  const std::vector<std::string> kUntouched{"Corvane.Cfg", "Mail"};
};

TEST_P(CommandLineTest, VersionIsOneLineAndNothingElse) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--version"}, {"/quiet", "--version", "--help"}}) {
    const auto result = run_with(arguments, kBadDrives);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out,
              std::string(build().name) + " 2.50 (" + build_label(build()) + " layout)\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.list(), kUntouched);
  }
}

TEST_P(CommandLineTest, HelpIsTheUsageTextAndNothingElse) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"node", "--help", "--version"}}) {
    const auto result = run_with(arguments, kBadDrives);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(
        result.out.rfind("Usage: " + std::string(build().name) + " [--help | --version]\n\n", 0),
        0u)
        << result.out;
    EXPECT_NE(result.out.find("Exit status: 0 after a complete run, 1 after an error.\n"),
              std::string::npos);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.list(), kUntouched);
  }
}

TEST_P(CommandLineTest, AnyOtherArgumentIsIgnoredAsBefore) {
  const auto result = run_with({"--Help", "-v", "/?", "--version=1"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner(build()));
  EXPECT_EQ(result.out,
            std::string(kTextLines) + "Address 2:250/100.0\n" + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{2, 250, 100, 0}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(100, 250, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Builds, CommandLineTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
