// The Windows compilers given names as a sysop on Windows types them: a real
// drive letter, backslashes, any letter case. An output that Windows refuses
// is left as it was.
#include <filesystem>
#include <optional>

#include "tests/compiler/compiler_harness.h"
#include "tests/support/mapped_drive.h"
#include "tests/support/windows_programs.h"

namespace compiler_e2e {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const char kSource[] = "L2\r\nLHello\r\nLWorld\r\n";

class WindowsDriveTest : public CompilerRun {
 protected:
  void SetUp() override {
    SKIP_UNLESS_WINDOWS_PROGRAMS();
    drive_.emplace(dir.path());
    dir.write("reference.src", kSource);
    ASSERT_EQ(run({"reference.src", "reference.lng"}).exit_status, 0);
    expected_ = dir.read("reference.lng");
    dir.write("LANG/english.src", kSource);
  }

  std::string on_drive(const std::string& name) const { return drive_->name() + name; }

  std::optional<test_support::MappedDrive> drive_;
  std::string expected_;
};

// An existing output in another letter case is replaced under its own
// name; a new one is created as written; relative names with backslashes
// work from the current folder.
TEST_P(WindowsDriveTest, NamesOnADriveInAnyCaseReachTheirFiles) {
  dir.write("LANG/english.lng", "previous");
  const auto result = run({on_drive("\\Lang\\ENGLISH.SRC"), on_drive("\\lang\\English.Lng")});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(dir.read("LANG/english.lng"), expected_);

  const auto relative = run({"lang\\English.Src", "LANG\\New.Lng"});
  EXPECT_EQ(relative.exit_status, 0) << relative.err;
  EXPECT_EQ(dir.read("LANG/New.Lng"), expected_);
  EXPECT_EQ(dir.list("LANG"), (Names{"New.Lng", "english.lng", "english.src"}));
}

// A target with the read-only attribute, or a folder of that name, is not
// replaced: the run fails and the previous file stays, byte for byte.
TEST_P(WindowsDriveTest, AnOutputWindowsRefusesIsLeftAsItWas) {
  dir.write("LANG/English.Lng", "read-only");
  fs::permissions(dir / "LANG/English.Lng",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dir.make_dir("LANG/Folder.Lng");
  for (const std::string output : {"\\lang\\english.lng", "\\LANG\\FOLDER.LNG"}) {
    SCOPED_TRACE(output);
    const auto result = run({on_drive("\\Lang\\English.Src"), on_drive(output)});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.err, banner() + "Can not open output file " + on_drive(output) + "\n");
    EXPECT_EQ(dir.read("LANG/English.Lng"), "read-only");
    EXPECT_EQ(dir.list("LANG"), (Names{"English.Lng", "Folder.Lng", "english.src"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsDriveTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
