// Language files in a tree copied from DOS: names in any letter case, with
// backslashes and drive letters mapped by CORVANE_DRIVES.
#include <filesystem>

#include "tests/compiler/compiler_harness.h"
#include "tests/support/windows_programs.h"

namespace compiler_e2e {
namespace {

using Names = std::vector<std::string>;

const char kSource[] = "L2\r\nLHello\r\nLWorld\r\n";

class DosTreeTest : public CompilerRun {
 protected:
  // Windows has drive letters and names of any case of its own (see
  // windows_drive_test.cpp).
  void SetUp() override { SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES and the letter-case rules"); }

  test_support::ProgramResult run_with_drives(const std::vector<std::string>& arguments,
                                              const std::string& drives) {
    test_support::ProgramRun program;
    program.program = GetParam().program;
    program.arguments = arguments;
    program.working_directory = dir.path();
    program.environment = {{"CORVANE_DRIVES", drives}};
    return test_support::run_program(program);
  }
};

TEST_P(DosTreeTest, NamesResolveWhateverTheirCaseAndReplaceUnderTheExistingName) {
  dir.write("reference.src", kSource);
  ASSERT_EQ(run({"reference.src", "reference.lng"}).exit_status, 0);
  const std::string expected = dir.read("reference.lng");

  dir.write("c/LANG/english.src", kSource);
  dir.write("c/LANG/english.lng", "previous");
  const auto result =
      run_with_drives({"C:\\Lang\\ENGLISH.SRC", "c:\\lang\\ENGLISH.LNG"}, "C=" + (dir / "c"));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(dir.read("c/LANG/english.lng"), expected);
  EXPECT_EQ(dir.list("c/LANG"), (Names{"english.lng", "english.src"}));

  // Relative names too, and a new file is created as written.
  const auto relative = run_with_drives({"c\\lang\\English.Src", "C\\LANG\\New.Lng"}, "");
  EXPECT_EQ(relative.exit_status, 0) << relative.err;
  EXPECT_EQ(dir.read("c/LANG/New.Lng"), expected);
}

TEST_P(DosTreeTest, MalformedDriveEntriesAreReportedAndADriveNotMappedHoldsNothing) {
  dir.write("lang.src", kSource);
  const auto result = run_with_drives({"D:\\lang.src", "out.lng"}, "D:/x;" + ("C=" + dir.path()));
  EXPECT_EQ(result.exit_status, GetParam().failure_code);
  EXPECT_EQ(result.err,
            "CORVANE_DRIVES entry \"D:/x\" is not a drive letter, '=' and a folder; ignored\n" +
                banner() + "drive D: is not mapped; set CORVANE_DRIVES\n" +
                "Can not open input file D:\\lang.src\n");
  EXPECT_EQ(dir.list(), Names{"lang.src"});
}

INSTANTIATE_TEST_SUITE_P(Builds, DosTreeTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
