// show, diff and decompile take names as the other programs do: drive
// letters through CORVANE_DRIVES, either separator, any letter case; and
// the mistakes of CORVANE_DRIVES are named once on standard error.
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

class DriveNamesTest : public CvtoolRun, public testing::Test {
 protected:
  test_support::ProgramResult cvtool_with_drives(const std::string& drives,
                                                 const std::vector<std::string>& arguments) const {
    test_support::ProgramRun run;
    run.program = CVTOOL_PATH;
    run.arguments = arguments;
    run.working_directory = dir.path();
    run.environment = {{"PATH", "/usr/bin:/bin"}, {"CORVANE_DRIVES", drives}};
    return test_support::run_program(run);
  }
};

TEST_F(DriveNamesTest, ShowDiffAndDecompileFindNamesOnADrive) {
  SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES");
  dir.make_dir("c/MAILER");
  compile(LANGCOMPP_PATH, example_source(), "c/MAILER/ENGLISH.LNG");
  // The map ties the letter to the folder's full path, so the names below need not depend on the
  // working directory.
  const std::string drives = "C=" + (dir / "c");

  const auto show = cvtool_with_drives(drives, {"show", "C:\\Mailer\\English.Lng"});
  EXPECT_EQ(show.exit_status, 0) << show.err;
  // The heading repeats the name as it was typed, not the upper-case one found on the disk.
  EXPECT_EQ(show.out.rfind("C:\\Mailer\\English.Lng: compiled language file", 0), 0u) << show.out;
  EXPECT_EQ(show.err, "");

  const auto diff =
      cvtool_with_drives(drives, {"diff", "C:\\Mailer\\English.Lng", "c:/mailer/english.lng"});
  // Two spellings of one file compare as equal, so both must have been resolved to it.
  EXPECT_EQ(diff.exit_status, 0) << diff.err;
  EXPECT_EQ(diff.out, "");

  const auto decompile = cvtool_with_drives(
      drives, {"decompile", "C:\\Mailer\\English.Lng", "-o", "c:\\mailer\\English.Src"});
  EXPECT_EQ(decompile.exit_status, 0) << decompile.err;
  // An existing folder is found in any letter case, but a new file keeps the case it was typed in.
  // In byte order "EN" comes before "En".
  const std::vector<std::string> written = {"ENGLISH.LNG", "English.Src"};
  EXPECT_EQ(dir.list("c/MAILER"), written);
}

TEST_F(DriveNamesTest, MistakesOfTheDriveMapAreNamedOnce) {
  SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES");
  dir.make_dir("c");
  // In the second map the ':' does not separate, so D: stays unmapped. E: is not mapped either,
  // yet the advice to set CORVANE_DRIVES comes only once, for the first such name; after it each
  // file gets just its own line.
  const struct {
    std::string drives;
    std::vector<std::string> names;
    std::string err;
  } cases[] = {
      {"C=" + (dir / "gone"),
       {"C:\\English.Lng"},
       "cvtool: CORVANE_DRIVES entry \"C=" + (dir / "gone") +
           "\" names no folder: drive C: holds nothing\n"
           "cvtool: C:\\English.Lng: cannot be opened\n"},
      {"C=" + (dir / "c") + ":D=/mnt",
       {"D:\\English.Lng", "E:\\English.Lng"},
       "cvtool: CORVANE_DRIVES entry \"C=" + (dir / "c") +
           ":D=/mnt\" holds \":D=\": entries are separated by ';', not ':'\n"
           "cvtool: drive D: is not mapped; set CORVANE_DRIVES\n"
           "cvtool: D:\\English.Lng: cannot be opened\n"
           "cvtool: E:\\English.Lng: cannot be opened\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"show"};
    arguments.insert(arguments.end(), c.names.begin(), c.names.end());
    const auto result = cvtool_with_drives(c.drives, arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace cvtool_e2e
