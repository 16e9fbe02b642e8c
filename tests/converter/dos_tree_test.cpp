// A node tree copied from a DOS machine: upper-case names, backslashes and
// drive letters, mapped with CORVANE_DRIVES. The files written are exactly
// those the mailer's own system would get, under the names already there.
#include <gtest/gtest.h>

#include "tests/converter/converter_harness.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

using Names = std::vector<std::string>;

// Builds a mailer folder as DOS would name it, with upper-case files, CR LF line ends and C:
// paths, and runs the converter over it. The constructor writes the tree under c, drives() maps C:
// to that folder, and the tests vary how the converter is led there. expect_written_in_mailer()
// then checks the outputs of a good run. The summary and Mail.Sys keep the DOS form of the paths,
// while the files themselves are found and written through the mapping.
class DosTreeTest : public ConverterTest {
 protected:
  DosTreeTest() {
    dir.write("c/MAILER/CORVANE.EVT", "Address 2:250/100\r\n");
    dir.write("c/MAILER/CORVANE.CFG",
              "System Dos Node\r\nSysop Dos Operator\r\nAka 2:250/101\r\nInclude PATHS.CFG\r\n");
    dir.write("c/MAILER/PATHS.CFG",
              "NetMail C:\\Mailer\\Netmail\\\r\nNetFile c:\\mailer\\files\r\n"
              "Hold C:\\MAILER\\HOLD\\\r\n");
    dir.make_dir("c/MAILER/NETMAIL");
    dir.make_dir("c/MAILER/FILES");
    dir.make_dir("c/MAILER/HOLD");
    // An earlier output under its DOS name. A good run must replace it in place, and a failed one
    // must leave this text.
    dir.write("c/MAILER/CORVANE.PRM", "previous");
  }

  std::string drives() const { return "C=" + (dir / "c"); }

  // Windows has drive letters and names of any case of its own (see
  // windows_drive_test.cpp).
  void SetUp() override { SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES and the letter-case rules"); }

  // The paths are given in differing case, and files has no closing backslash; both come out
  // capitalised with one backslash. The text stops after the blank line, so either the written
  // lines or an error can follow.
  static constexpr const char* kPrinted =
      "System: Dos Node\nSysop:  Dos Operator\nAddress 2:250/100.0\nAddress 2:250/101.0\n"
      "Net Mailpath C:\\Mailer\\Netmail\\\nNet Filepath C:\\Mailer\\Files\\\n\n";

  void expect_written_in_mailer() const {
    EXPECT_EQ(dir.read("c/MAILER/CORVANE.PRM"),
              control_file(build(), {{2, 250, 100, 0}, {2, 250, 101, 0}}));
    // No Mail.Sys existed before, so it gets the converter's own spelling, while the control file
    // keeps its upper-case name.
    EXPECT_EQ(dir.read("c/MAILER/Mail.Sys"),
              mail_system_file(build(), 100, 250, 101, 250, "C:\\Mailer\\Netmail\\",
                               "C:\\Mailer\\Files\\"));
    // A Corvane.Prm beside CORVANE.PRM would show here as an extra entry.
    EXPECT_EQ(dir.list("c/MAILER"), (Names{"CORVANE.CFG", "CORVANE.EVT", "CORVANE.PRM", "FILES",
                                           "HOLD", "Mail.Sys", "NETMAIL", "PATHS.CFG"}));
  }
};

TEST_P(DosTreeTest, HomeDirectoryOnAMappedDrive) {
  // Neither the case nor a missing closing backslash matters: c:\mailer leads to c/MAILER.
  const auto result = run({{"CORVANE", "c:\\mailer"}, {"CORVANE_DRIVES", drives()}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kPrinted) + kWrittenLines);
  expect_written_in_mailer();
  EXPECT_EQ(dir.list(), Names{"c"});
}

TEST_P(DosTreeTest, UpperCaseConfigurationInTheCurrentFolderCounts) {
  const auto result =
      run({{"CORVANE", "c:\\elsewhere"}, {"CORVANE_DRIVES", drives()}}, dir / "c/MAILER");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kPrinted) + kWrittenLines);
  expect_written_in_mailer();
}

TEST_P(DosTreeTest, OfTwoNamesDifferingInCaseTheFirstInByteOrderIsRead) {
  // The names first differ at the second letter, and O (0x4F) sorts before o (0x6F), so
  // CORVANE.CFG is read and Second must not appear.
  dir.write("c/MAILER/Corvane.cfg", "System Second\n");
  const auto result = run({{"CORVANE", "c:\\mailer"}, {"CORVANE_DRIVES", drives()}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out.starts_with("System: Dos Node\n")) << result.out;
}

// A malformed entry is reported and skipped; the run goes on with the rest,
// and a drive that is not mapped holds nothing.
TEST_P(DosTreeTest, MalformedDriveEntriesAreReportedAndSkipped) {
  // Hold moves to a drive that no valid entry maps, which makes the record incomplete and the run
  // fail.
  dir.write("c/MAILER/PATHS.CFG",
            "NetMail C:\\Mailer\\Netmail\\\nNetFile c:\\mailer\\files\nHold D:\\Hold\n");
  const auto result =
      run({{"CORVANE", "c:\\mailer"}, {"CORVANE_DRIVES", "CD=/x;" + drives() + ";D=;7=/y;D;c=/z"}});
  EXPECT_EQ(result.exit_status, 1);
  // Messages come in the order of the entries, before anything from the configuration. Hold is not
  // part of the summary, so kPrinted still appears whole.
  EXPECT_EQ(result.out,
            "CORVANE_DRIVES entry \"CD=/x\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"D=\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"7=/y\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"D\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"c=/z\" maps a drive given before; ignored\n"
            "drive D: is not mapped; set CORVANE_DRIVES\n"
            "Directory 'D:\\Hold' does not exist!\n"
            "  Corvane may fail to execute properly because of this!\n" +
                std::string(kPrinted) +
                "\r\nNot enough information to establish Netmail session\n");
  EXPECT_EQ(dir.read("c/MAILER/CORVANE.PRM"), "previous");
}

TEST_P(DosTreeTest, ADriveMappedToAMissingFolderHoldsNothing) {
  const auto result =
      run({{"CORVANE", "c:\\mailer"}, {"CORVANE_DRIVES", "C=" + (dir / "nowhere")}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with("\r\nNot enough information to establish Netmail session\n"));
  // The missing folder must not be created by the attempt to use it.
  EXPECT_EQ(dir.list(), Names{"c"});
}

INSTANTIATE_TEST_SUITE_P(Builds, DosTreeTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
