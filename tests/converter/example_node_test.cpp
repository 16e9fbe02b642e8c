// The example node of the quick start, run in a copy so that the files it
// writes stay out of the source tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/converter/converter_harness.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

using ExampleNodeTest = ConverterTest;

TEST_P(ExampleNodeTest, RunsToACompleteSummaryAndWritesBothFiles) {
  const std::string copy = dir / "node";
  std::filesystem::copy(EXAMPLE_NODE_DIR, copy, std::filesystem::copy_options::recursive);
  const auto result = run({}, copy);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner(build()));
  EXPECT_EQ(result.out, std::string("System: Example Harbour Node\n"
                                    "Sysop:  Ada Example\n"
                                    "Address 2:250/100.0\n"
                                    "Address 2:250/101.0\n"
                                    "Address 2:150/7.0\n"
                                    "Net Mailpath Mail/Netmail\\\n"
                                    "Net Filepath Mail/Files\\\n\n") +
                            kWrittenLines);
  EXPECT_EQ(test_support::read_file(copy + "/Corvane.Prm"),
            control_file(build(), {{2, 250, 100, 0}, {2, 250, 101, 0}, {2, 150, 7, 0}}));
  EXPECT_EQ(test_support::read_file(copy + "/Mail.Sys"),
            mail_system_file(build(), 100, 250, 101, 250, "Mail/Netmail\\", "Mail/Files\\"));
}

TEST_P(ExampleNodeTest, TheDosDriveExampleRunsOverItsDriveLetter) {
  SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES maps drive letters on POSIX hosts only");
  const std::string drive = dir / "drive";
  std::filesystem::copy(EXAMPLE_DOS_DRIVE_DIR, drive, std::filesystem::copy_options::recursive);
  const auto result = run({{"CORVANE", "C:\\Mailer"}, {"CORVANE_DRIVES", "C=" + drive}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner(build()));
  EXPECT_EQ(result.out, std::string("System: Example Lighthouse Node\n"
                                    "Sysop:  Grace Example\n"
                                    "Address 2:250/200.0\n"
                                    "Address 2:250/201.0\n"
                                    "Net Mailpath C:\\Mailer\\Netmail\\\n"
                                    "Net Filepath C:\\Mailer\\Files\\\n\n") +
                            kWrittenLines);
  EXPECT_EQ(test_support::read_file(drive + "/MAILER/Corvane.Prm"),
            control_file(build(), {{2, 250, 200, 0}, {2, 250, 201, 0}}));
  EXPECT_EQ(test_support::read_file(drive + "/MAILER/Mail.Sys"),
            mail_system_file(build(), 200, 250, 201, 250, "C:\\Mailer\\Netmail\\",
                             "C:\\Mailer\\Files\\"));
}

INSTANTIATE_TEST_SUITE_P(Builds, ExampleNodeTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
