#include "converter/converter_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace converter {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::WorkingFolder;

constexpr bool kWide = sizeof(Integer) == 4;

// A null-terminated environment block built from "NAME=value" texts.
class Environment {
 public:
  Environment(std::initializer_list<std::string> entries) : texts_(entries) {
    for (auto& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

TEST(FindEnvironment, NameCaseMattersOnlyWhenAsked) {
  Environment environment{"PATH=/bin", "corvane=lower", "CORVANE=upper", "CORVANEX=no", "BAD"};
  EXPECT_EQ(find_environment(environment.get(), "CORVANE", false), "upper");
  EXPECT_EQ(find_environment(environment.get(), "CORVANE", true), "lower");  // first wins
  EXPECT_EQ(find_environment(environment.get(), "CORVAN", true), std::nullopt);
  Environment empty_value{"CORVANE="};
  EXPECT_EQ(find_environment(empty_value.get(), "CORVANE", false), "");
}

TEST(SettleHomeDirectory, VariableUsedOnlyWithoutALocalConfiguration) {
  WorkingFolder work;
  test_support::FailingDisk disk;
  Environment exact{"CORVANE=c:\\mailer  "};
  EXPECT_EQ(settle_home_directory(disk, exact.get()), "C:\\Mailer\\");
  Environment slash{"CORVANE=d:/fido/"};
  EXPECT_EQ(settle_home_directory(disk, slash.get()), "D:/Fido/");
  Environment lower{"Corvane=home/"};
  EXPECT_EQ(settle_home_directory(disk, lower.get()),
            kWide ? std::optional<std::string>("Home/") : std::nullopt);
  work.folder().write("Corvane.Cfg", "");
  EXPECT_EQ(settle_home_directory(disk, exact.get()), std::nullopt);
}

// A complete configuration in the working folder, and earlier output files
// that a failed run must leave exactly as they are.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    work.folder().make_dir("Mail");
    work.folder().make_dir("Files");
    work.folder().make_dir("Hold");
    work.folder().write("Corvane.Cfg",
                        "System Hub\nSysop Op\nAddress 2:250/100\nNetMail mail\n"
                        "NetFile files\nHold hold\n");
  }

  int run() { return run_converter(disk, environment.get(), out.get(), err.get()); }

  WorkingFolder work;
  test_support::FailingDisk disk;
  Environment environment{"PATH=/bin"};
  CapturedStream out;
  CapturedStream err;
};

TEST_F(DriverTest, CompleteRunsAreIndependentAndAlike) {
  ASSERT_EQ(run(), 0);
  const std::string first_prm = work.folder().read("Corvane.Prm");
  const std::string first_mail = work.folder().read("Mail.Sys");
  CapturedStream again;
  ASSERT_EQ(run_converter(disk, environment.get(), again.get(), err.get()), 0);
  EXPECT_EQ(again.text(), out.text());
  EXPECT_EQ(work.folder().read("Corvane.Prm"), first_prm);
  EXPECT_EQ(work.folder().read("Mail.Sys"), first_mail);
  EXPECT_EQ(first_prm.size(), kControlRecordSize);
}

// Both files are written and synced before either takes its name, so a
// failure on the way leaves both previous files; only a rename of Mail.Sys
// that fails right after that of Corvane.Prm can part them.
TEST_F(DriverTest, FileFailuresStopTheRunAndKeepBothPreviousFiles) {
  const char* const kControlFailed = "Could not write control file data to CORVANE.PRM";
  const char* const kMailFailed = "Unable to write data to MAIL.SYS";
  const struct {
    const char* what;
    DiskOperation operation;
    int nth;
    const char* suffix;
    const char* message;
    bool control_file_replaced;
  } cases[] = {
      // The reading of Corvane.Cfg is close 1; the record writes follow.
      {"open prm", DiskOperation::kOpen, 1, "Corvane.Prm", "Unable to open CORVANE.PRM", false},
      {"write prm", DiskOperation::kWrite, 1, "", kControlFailed, false},
      {"sync prm", DiskOperation::kSync, 1, "", kControlFailed, false},
      {"close prm", DiskOperation::kClose, 2, "", kControlFailed, false},
      {"adopt prm", DiskOperation::kAdopt, 1, "", "Unable to open CORVANE.PRM", false},
      {"open mail", DiskOperation::kOpen, 1, "Mail.Sys", "Could not open MAIL.SYS", false},
      {"write mail", DiskOperation::kWrite, 2, "", kMailFailed, false},
      {"sync mail", DiskOperation::kSync, 2, "", kMailFailed, false},
      {"close mail", DiskOperation::kClose, 3, "", kMailFailed, false},
      {"rename prm", DiskOperation::kRename, 1, "", kControlFailed, false},
      {"rename mail", DiskOperation::kRename, 2, "", kMailFailed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    work.folder().write("Corvane.Prm", "previous control file");
    work.folder().write("Mail.Sys", "previous mail system file");
    test_support::FailingDisk failing;
    failing.fail(c.operation, c.nth, false, c.suffix);
    CapturedStream printed;
    EXPECT_EQ(run_converter(failing, environment.get(), printed.get(), err.get()), 1);

    const std::string text = printed.text();
    const std::string fatal = std::string("\r\n") + c.message + "\n";
    ASSERT_GE(text.size(), fatal.size());
    EXPECT_EQ(text.substr(text.size() - fatal.size()), fatal);
    EXPECT_EQ(text.find("successfully written"), std::string::npos);
    EXPECT_EQ(work.folder().read("Corvane.Prm").size() == kControlRecordSize,
              c.control_file_replaced);
    if (!c.control_file_replaced) {
      EXPECT_EQ(work.folder().read("Corvane.Prm"), "previous control file");
    }
    EXPECT_EQ(work.folder().read("Mail.Sys"), "previous mail system file");
    EXPECT_EQ(work.folder().list(), (std::vector<std::string>{"Corvane.Cfg", "Corvane.Prm", "Files",
                                                              "Hold", "Mail", "Mail.Sys"}));
  }
}

// Every call into the file layer fails in turn, one per run. A run either
// completes with both files, or fails with status 1, leaving both files as
// they were (but where Mail.Sys alone fails to take its name); it never
// leaves a temporary file. Only calls whose result changes nothing may let
// it succeed.
TEST_F(DriverTest, EveryFailingFileCallEitherFailsCleanlyOrDoesNoHarm) {
  ASSERT_EQ(run(), 0);
  const std::string complete_prm = work.folder().read("Corvane.Prm");
  const std::string complete_mail = work.folder().read("Mail.Sys");

  for (const DiskOperation operation :
       {DiskOperation::kOpen, DiskOperation::kRead, DiskOperation::kWrite, DiskOperation::kClose,
        DiskOperation::kRename, DiskOperation::kStat, DiskOperation::kSync, DiskOperation::kAdopt,
        DiskOperation::kName}) {
    for (int nth = 1; nth <= disk.calls(operation); ++nth) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(operation)) + ", call " +
                   std::to_string(nth));
      work.folder().write("Corvane.Prm", "previous control file");
      work.folder().write("Mail.Sys", "previous mail system file");
      test_support::FailingDisk failing;
      failing.fail(operation, nth);
      CapturedStream printed;
      const int status = run_converter(failing, environment.get(), printed.get(), err.get());
      const std::string text = printed.text();
      const bool prm_replaced_alone = operation == DiskOperation::kRename && nth == 2;
      if (status == 0) {
        EXPECT_EQ(work.folder().read("Corvane.Prm"), complete_prm);
        EXPECT_EQ(work.folder().read("Mail.Sys"), complete_mail);
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(text.find("successfully written"), std::string::npos);
        EXPECT_EQ(work.folder().read("Corvane.Prm"),
                  prm_replaced_alone ? complete_prm : "previous control file");
        EXPECT_EQ(work.folder().read("Mail.Sys"), "previous mail system file");
      }
      EXPECT_EQ(work.folder().list(),
                (std::vector<std::string>{"Corvane.Cfg", "Corvane.Prm", "Files", "Hold", "Mail",
                                          "Mail.Sys"}));
      // Harmless: closing what was read, the looks for a folder in place of
      // Corvane.Evt and Corvane.Cfg (the open that follows tells the truth),
      // and the looks at the previous output files (only their mode is
      // kept from them).
      const bool harmless = (operation == DiskOperation::kClose && nth == 1) ||
                            (operation == DiskOperation::kStat && (nth <= 2 || nth >= 6));
      EXPECT_EQ(status == 0, harmless) << text;
    }
  }
}

}  // namespace
}  // namespace converter
