// cvtool's own outputs: a console that takes no more lines makes the run
// fail, whatever it printed, and a file-size limit is an ordinary failed
// write, not a signal that leaves half a source behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

// Starts cvtool with outputs that fail in a controlled way and checks that it ends with status 2,
// not by a signal. The fixture prepares a run without starting it, so that each test can first
// redirect a stream, set a limit or add a variable. One test sends the streams to a device that
// refuses every byte, one limits the size of files, and one holds the lock on the output folder.
// The last two also check that the previous source is still there.
class OutputSafetyTest : public CvtoolRun, public testing::Test {
 protected:
  // A device of the test's own that takes no byte, as a full disk would:
  // the character device 1,7 made in the temporary folder.
  std::string full_device() const {
    const std::string path = dir / "full";
    // The ASSERT macros work only in functions that return void, so a failure goes back through
    // the path, which the caller has to test before using it.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return "";
    return path;
  }

  test_support::ProgramRun program(std::vector<std::string> arguments) const {
    test_support::ProgramRun run;
    run.program = CVTOOL_PATH;
    run.arguments = std::move(arguments);
    run.working_directory = dir.path();
    run.environment = {{"PATH", "/usr/bin:/bin"}};
    return run;
  }
};

TEST_F(OutputSafetyTest, LinesThatNeverReachedTheConsoleMakeTheRunAFailure) {
  SKIP_UNLESS_POSIX_PROGRAMS("a device made with mknod");
  if (::geteuid() != 0) GTEST_SKIP() << "making a device (mknod) needs root";
  const std::string full = full_device();
  ASSERT_NE(full, "") << "mknod failed";
  compile(LANGCOMPP_PATH, example_source(), "English.Lng");
  compile(LANGCOMPP_PATH, "L1\nLOne\n", "Other.Lng");
  // The misspelt keyword gives check a finding to print; a run with nothing to say would have no
  // failed write to report.
  dir.write("Corvane.Cfg", "Adress 2:250/1\n");

  const std::vector<std::vector<std::string>> runs = {
      {"--help"},
      {"--version"},
      {"show", "English.Lng"},
      {"show", "--json", "English.Lng"},
      {"decompile", "English.Lng"},
      {"diff", "English.Lng", "Other.Lng"},
      {"diff", "--json", "English.Lng", "Other.Lng"},
      {"check", "Corvane.Cfg"},
  };
  for (const auto& arguments : runs) {
    auto run = program(arguments);
    run.stdout_path = full;
    const auto result = test_support::run_program(run);
    // The failed output outranks the usual result: diff would end with 1 for these two files, and
    // show with 0.
    EXPECT_EQ(result.exit_status, 2) << arguments[0];
    EXPECT_EQ(result.signal, 0) << arguments[0];
    EXPECT_EQ(result.err, "cvtool: standard output cannot be written\n") << arguments[0];
  }

  // A warning that did not reach standard error fails a run that went well.
  auto run = program({"show", "English.Lng"});
  // The entry names two letters for a drive and so causes a warning, while the file shown needs no
  // drive at all. Only the lost warning can make this run fail.
  run.environment["CORVANE_DRIVES"] = "CC=/x";
  run.stderr_path = full;
  const auto result = test_support::run_program(run);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out.rfind("English.Lng: compiled language file", 0), 0u) << result.out;
}

TEST_F(OutputSafetyTest, AFileSizeLimitIsAFailedWriteAndThePreviousSourceStays) {
  SKIP_UNLESS_POSIX_PROGRAMS("a file-size limit (setrlimit)");
  compile(LANGCOMPP_PATH, example_source(), "English.Lng");
  dir.write("English.Src", "previous");
  auto run = program({"decompile", "English.Lng", "-o", "English.Src"});
  run.file_size_limit = 64;
  const auto result = test_support::run_program(run);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "cvtool: English.Src: cannot be written\n");
  EXPECT_EQ(dir.read("English.Src"), "previous");
  // No partly written file may remain either; compile.src comes from the compile helper, not from
  // cvtool.
  const std::vector<std::string> left = {"English.Lng", "English.Src", "compile.src"};
  EXPECT_EQ(dir.list(), left);
}

TEST_F(OutputSafetyTest, AFolderLockedByAnotherRunEndsTheRunAfterABoundedWait) {
  SKIP_UNLESS_POSIX_PROGRAMS("folder locks");
  compile(LANGCOMPP_PATH, example_source(), "English.Lng");
  dir.write("English.Txt", example_source());
  // Each verb that writes a file; the wait is said in cvtool's voice too.
  const std::vector<std::string> writers[] = {
      {"decompile", "English.Lng", "-o", "English.Src"},
      {"merge", "--reference", "English.Txt", "English.Txt", "-o", "English.Src"},
  };
  for (const auto& arguments : writers) {
    SCOPED_TRACE(arguments.front());
    dir.write("English.Src", "previous");
    const int other_run = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other_run, 0);
    ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
    auto run = program(arguments);
    run.environment["CORVANE_LOCK_WAIT"] = "1";
    const auto result = test_support::run_program(run);
    ::close(other_run);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err,
              "cvtool: waiting up to 1 second for folder .: another run holds its lock\n"
              "cvtool: English.Src: cannot be created\n"
              "cvtool: English.Src: its folder . is locked by another run\n");
    EXPECT_EQ(dir.read("English.Src"), "previous");
  }
}

}  // namespace
}  // namespace cvtool_e2e
