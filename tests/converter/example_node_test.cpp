// The example nodes of the quick start, each run in a copy so that the files
// it writes stay out of the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/converter/converter_harness.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

using ExampleNodeTest = ConverterTest;

TEST_P(ExampleNodeTest, RunsToACompleteSummaryAndWritesBothFiles) {
  const struct {
    const char* example;
    // Run over drive C: mapped to the copy, with CORVANE naming the mailer's
    // folder on it; otherwise run in the copy itself.
    bool on_drive_c;
    const char* written_in;  // the folder of the copy that gets both files
    std::string summary;     // the lines before those that say what was written
    std::vector<Addr> addresses;
    long long primary_node, primary_net, second_node, second_net;
    const char* netmail;
    const char* files;
  } cases[] = {
      {EXAMPLE_NODE_DIR,
       false,
       "",
       "System: Example Harbour Node\n"
       "Sysop:  Ada Example\n"
       "Address 2:250/100.0\n"
       "Address 2:250/101.0\n"
       "Address 2:150/7.0\n"
       "Net Mailpath Mail/Netmail\\\n"
       "Net Filepath Mail/Files\\\n\n",
       {{2, 250, 100, 0}, {2, 250, 101, 0}, {2, 150, 7, 0}},
       100,
       250,
       101,
       250,
       "Mail/Netmail\\",
       "Mail/Files\\"},
      // Last: where drive letters are not mapped, the test ends here as skipped.
      {EXAMPLE_DOS_DRIVE_DIR,
       true,
       "/MAILER",
       "System: Example Lighthouse Node\n"
       "Sysop:  Grace Example\n"
       "Address 2:250/200.0\n"
       "Address 2:250/201.0\n"
       "Net Mailpath C:\\Mailer\\Netmail\\\n"
       "Net Filepath C:\\Mailer\\Files\\\n\n",
       {{2, 250, 200, 0}, {2, 250, 201, 0}},
       200,
       250,
       201,
       250,
       "C:\\Mailer\\Netmail\\",
       "C:\\Mailer\\Files\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    if (c.on_drive_c) {
      SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES maps drive letters on POSIX hosts only");
    }
    const std::string copy = dir / std::filesystem::path(c.example).filename().string();
    std::filesystem::copy(c.example, copy, std::filesystem::copy_options::recursive);
    const auto result = c.on_drive_c
                            ? run({{"CORVANE", "C:\\Mailer"}, {"CORVANE_DRIVES", "C=" + copy}})
                            : run({}, copy);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, banner(build()));
    EXPECT_EQ(result.out, c.summary + kWrittenLines);
    const std::string written = copy + c.written_in;
    EXPECT_EQ(test_support::read_file(written + "/Corvane.Prm"),
              control_file(build(), c.addresses));
    EXPECT_EQ(test_support::read_file(written + "/Mail.Sys"),
              mail_system_file(build(), c.primary_node, c.primary_net, c.second_node, c.second_net,
                               c.netmail, c.files));
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, ExampleNodeTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
