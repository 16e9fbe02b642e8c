// The example node of the quick start, run in a copy so that the files it
// writes stay out of the source tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter_harness.h"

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

INSTANTIATE_TEST_SUITE_P(Builds, ExampleNodeTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
