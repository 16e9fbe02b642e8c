// The Windows programs over a node tree as a mailer on Windows names it: a
// real drive letter, backslashes, and names in any letter case, all taken
// by the file system itself. An output that Windows refuses is left as it
// was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/converter/converter_harness.h"
#include "tests/support/mapped_drive.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class WindowsDriveTest : public ConverterTest {
 protected:
  void SetUp() override {
    SKIP_UNLESS_WINDOWS_PROGRAMS();
    drive_.emplace(dir.path());
    const std::string d = drive_->name();
    dir.write("MAILER/CORVANE.EVT", "Address 2:250/100\r\n");
    dir.write("MAILER/CORVANE.CFG",
              "System Win Node\r\nSysop Win Operator\r\nAka 2:250/101\r\nInclude paths.cfg\r\n");
    dir.write("MAILER/PATHS.CFG", "NetMail " + d + "\\Mailer\\Netmail\\\r\nNetFile " + lower(d) +
                                      "\\mailer\\files\r\nHold " + d + "\\MAILER\\HOLD\\\r\n");
    dir.make_dir("MAILER/NETMAIL");
    dir.make_dir("MAILER/FILES");
    dir.make_dir("MAILER/HOLD");
    dir.make_dir("elsewhere");
  }

  // Runs the converter in an empty folder with the home directory on the drive.
  test_support::ProgramResult run_from_drive() {
    return run({{"CORVANE", drive_->name() + "\\mailer"}}, dir / "elsewhere");
  }

  std::string printed() const {
    const std::string d = drive_->name();
    return "System: Win Node\nSysop:  Win Operator\nAddress 2:250/100.0\nAddress 2:250/101.0\n"
           "Net Mailpath " +
           d + "\\Mailer\\Netmail\\\nNet Filepath " + d + "\\Mailer\\Files\\\n\n";
  }

  std::string control() const {
    return control_file(build(), {{2, 250, 100, 0}, {2, 250, 101, 0}});
  }

  std::string mail() const {
    const std::string d = drive_->name();
    return mail_system_file(build(), 100, 250, 101, 250, d + "\\Mailer\\Netmail\\",
                            d + "\\Mailer\\Files\\");
  }

  std::optional<test_support::MappedDrive> drive_;
};

// The home directory, the include and the mail folders are all found on the
// drive, whatever their case; an existing CORVANE.PRM is replaced under the
// name it has, and Mail.Sys is new.
TEST_P(WindowsDriveTest, NamesOnADriveInAnyCaseReachTheirFiles) {
  dir.write("MAILER/CORVANE.PRM", "previous");
  const auto result = run_from_drive();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, printed() + kWrittenLines);
  EXPECT_EQ(dir.read("MAILER/CORVANE.PRM"), control());
  EXPECT_EQ(dir.read("MAILER/Mail.Sys"), mail());
  EXPECT_EQ(dir.list("MAILER"), (Names{"CORVANE.CFG", "CORVANE.EVT", "CORVANE.PRM", "FILES", "HOLD",
                                       "Mail.Sys", "NETMAIL", "PATHS.CFG"}));
  EXPECT_EQ(dir.list("elsewhere"), Names{});
}

// A target with the read-only attribute, or a folder of that name, is not
// replaced: the run fails and the previous file stays, byte for byte.
TEST_P(WindowsDriveTest, AnOutputWindowsRefusesIsLeftAsItWas) {
  dir.write("MAILER/Corvane.Prm", "read-only");
  fs::permissions(dir / "MAILER/Corvane.Prm",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto refused = run_from_drive();
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.out, printed() + "\r\nUnable to open CORVANE.PRM\n");
  EXPECT_EQ(dir.read("MAILER/Corvane.Prm"), "read-only");
  EXPECT_EQ(fs::status(dir / "MAILER/Corvane.Prm").permissions() & fs::perms::owner_write,
            fs::perms::none);

  fs::permissions(dir / "MAILER/Corvane.Prm", fs::perms::owner_write, fs::perm_options::add);
  dir.make_dir("MAILER/mail.sys");
  const auto folder = run_from_drive();
  EXPECT_EQ(folder.exit_status, 1);
  // The two files are one unit: Corvane.Prm stays as it was too.
  EXPECT_EQ(folder.out, printed() + "\r\nCould not open MAIL.SYS\n");
  EXPECT_EQ(dir.read("MAILER/Corvane.Prm"), "read-only");
  EXPECT_EQ(dir.list("MAILER"), (Names{"CORVANE.CFG", "CORVANE.EVT", "Corvane.Prm", "FILES", "HOLD",
                                       "NETMAIL", "PATHS.CFG", "mail.sys"}));
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsDriveTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
