// Runs that stop through a fatal error: the message, exit status 1, and
// output files that are either untouched or never created.
#include <gtest/gtest.h>

#include "tests/converter/converter_harness.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

using FailedRunTest = ConverterTest;

// Drives the converter into each fatal stop and checks the message, exit status 1 and the state of
// the output files. The stops come at three stages: a record that lacks something, a path that
// does not fit Mail.Sys, and an output that cannot be opened. The summary is printed before all of
// them, so expected output is the summary followed by the error. Tests place old files first where
// they must prove that nothing was replaced.
const char kIncomplete[] = "\r\nNot enough information to establish Netmail session\n";

TEST_P(FailedRunTest, IncompleteRecordWritesNothing) {
  const struct {
    const char* what;
    const char* config;
    // Only the start of the output. The end is compared separately, so the address and path lines
    // between them are left open.
    std::string out;
  } cases[] = {
      {"no system", "Sysop Op\nNetMail mail/netmail\nNetFile mail/files\nHold mail/hold\n",
       "Sysop:  Op\n"},
      {"no sysop", "System S\nNetMail mail/netmail\nNetFile mail/files\nHold mail/hold\n",
       "System: S\n"},
      {"no hold", "System S\nSysop Op\nNetMail mail/netmail\nNetFile mail/files\n",
       "System: S\nSysop:  Op\n"},
      {"no netfile", "System S\nSysop Op\nNetMail mail/netmail\nHold mail/hold\n",
       "System: S\nSysop:  Op\n"},
      {"no netmail", "System S\nSysop Op\nNetFile mail/files\nHold mail/hold\n",
       "System: S\nSysop:  Op\n"},
      {"point without private net", "Point 2:250/0.7\nBoss junk\n", ""},
      {"primary zone 0", "Zone 0\nAddress 5/5\n", "Illegal zone:  0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, so files left by one cannot affect the listing of the next.
    test_support::TempDir folder;
    folder.make_dir("Mail/Netmail");
    folder.make_dir("Mail/Files");
    folder.make_dir("Mail/Hold");
    folder.write("Corvane.Cfg", c.config);
    const auto result = run({}, folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, banner(build()));
    EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
    // The newline in front is the blank line that closes the summary; the message then starts with
    // its own carriage return and newline.
    EXPECT_TRUE(result.out.ends_with(std::string("\n") + kIncomplete)) << result.out;
    // Neither output may exist, not even empty, after an incomplete record.
    EXPECT_EQ(folder.list(), (std::vector<std::string>{"Corvane.Cfg", "Mail"}));
  }
}

TEST_P(FailedRunTest, EmptyFolderShowsTheInitialAddressAndStops) {
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  // With no configuration at all the summary is only the initial address, 1:65535/65535.0 or its
  // 32-bit form, and the blank line.
  EXPECT_EQ(result.out, "Address 1:" + minus_one() + "/" + minus_one() + ".0\n\n" + kIncomplete);
  EXPECT_TRUE(dir.list().empty());
}

TEST_P(FailedRunTest, MissingDirectoryWarnsAndLeavesEarlierFilesAlone) {
  make_mail_directories();
  // The second NetMail line overrides the valid one in kTexts. As its directory is missing the
  // field ends up empty, without falling back to the earlier value, which is why no Net Mailpath
  // line is expected below.
  dir.write("Corvane.Cfg", std::string(kTexts) + "NetMail c:\\mailer\\netmail\\\nAddress 1:2/3\n");
  dir.write("Corvane.Prm", "old control file");
  dir.write("Mail.Sys", "old mail system file");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  // Without CORVANE_DRIVES the drive is named once, before its first use;
  // Windows has drives of its own.
  const std::string unmapped =
      test_support::windows_programs() ? "" : "drive C: is not mapped; set CORVANE_DRIVES\n";
  EXPECT_EQ(result.out,
            unmapped +
                std::string("Directory 'C:\\Mailer\\Netmail' does not exist!\n"
                            "  Corvane may fail to execute properly because of this!\n") +
                kTextLines + "Address 1:2/3.0\nNet Filepath Mail/Files\\\n\n" + kIncomplete);
  // The old texts must survive unchanged, which shows that the record is checked before either
  // file is touched.
  EXPECT_EQ(dir.read("Corvane.Prm"), "old control file");
  EXPECT_EQ(dir.read("Mail.Sys"), "old mail system file");
}

TEST_P(FailedRunTest, ControlFileThatIsAFolderCannotBeOpened) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  // A folder under the output's name makes opening it fail on any system, without depending on
  // file permissions.
  dir.make_dir("Corvane.Prm");
  dir.write("Mail.Sys", "old mail system file");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  // The record is complete, so the whole summary appears before the error.
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n" + kPathLines +
                            "\r\nUnable to open CORVANE.PRM\n");
  EXPECT_EQ(dir.read("Mail.Sys"), "old mail system file");
  // The listing also shows that the failed attempt left no extra file behind.
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
}

// The two files are one unit: Corvane.Prm is not replaced either.
TEST_P(FailedRunTest, MailSystemFileThatIsAFolderCannotBeOpened) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  dir.write("Corvane.Prm", "old control file");
  // Here the second output is the one blocked, so the first could already have been written by the
  // time the error appears.
  dir.make_dir("Mail.Sys");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n" + kPathLines +
                            "\r\nCould not open MAIL.SYS\n");
  // The old control file must still be there. A new one beside an old Mail.Sys would leave the
  // pair describing different configurations.
  EXPECT_EQ(dir.read("Corvane.Prm"), "old control file");
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
}

// The limit comes from the path field of Mail.Sys: 5 + 74 = 79 characters and the backslash make
// 80, which leaves no room for the closing zero. Corvane.Prm has no such limit but is not written
// either.
TEST_P(FailedRunTest, DirectoryTooLongForMailSysIsRefusedBeforeAnyWrite) {
  // 79 characters and the appended backslash: one too many.
  const std::string files = "Files" + std::string(74, 'y');
  make_mail_directories();
  dir.make_dir(files);
  // The long NetFile replaces the one from kTexts. Its directory exists, so the length alone stops
  // the run.
  dir.write("Corvane.Cfg", std::string(kTexts) + "NetFile " + files + "\nAddress 1:2/3\n");
  dir.write("Mail.Sys", "old mail system file");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  // The path is printed in full in the summary and again, with its backslash, in the error, since
  // the length is checked only after the summary.
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n" +
                            "Net Mailpath Mail/Netmail\\\nNet Filepath " + files + "\\\n\n" +
                            "\r\nNetFile directory '" + files +
                            "\\' is longer than 79 characters and cannot be stored in MAIL.SYS\n");
  EXPECT_FALSE(dir.exists("Corvane.Prm"));
  EXPECT_EQ(dir.read("Mail.Sys"), "old mail system file");
}

INSTANTIATE_TEST_SUITE_P(Builds, FailedRunTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
