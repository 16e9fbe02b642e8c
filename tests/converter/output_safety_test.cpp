// How the output files are put in place when something around them is not
// as expected: links and stale files planted by others, special targets,
// modes, limits, signals, memory, full consoles, and two runs at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "converter_harness.h"
#include "memory_limits.h"
#include "windows_programs.h"

namespace converter_e2e {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Rounds of two runs at once; fewer where each start takes the sanitizers'
// or wine's time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20;
#else
const int kRounds = test_support::windows_programs() ? 20 : 100;
#endif

class OutputSafetyTest : public ConverterTest {
 protected:
  OutputSafetyTest() {
    make_mail_directories();
    dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  }

  test_support::ProgramRun program() const {
    test_support::ProgramRun run;
    run.program = build().program;
    run.working_directory = dir.path();
    return run;
  }

  std::string complete_out() const {
    return std::string(kTextLines) + "Address 1:2/3.0\n" + kPathLines + kWrittenLines;
  }
  std::string control() const { return control_file(build(), {{1, 2, 3, 0}}); }
  std::string mail() const { return mail_file(3, 2, 0, 0); }

  unsigned mode_of(const std::string& name) const {
    struct ::stat found {};
    EXPECT_EQ(::stat((dir / name).c_str(), &found), 0) << name;
    return found.st_mode & 07777;
  }
};

// A link or file planted where an earlier version put its temporary file is
// neither followed, nor written, nor removed.
TEST_P(OutputSafetyTest, FilesPlantedBesideTheTargetsAreLeftAlone) {
  const struct {
    const char* what;
    void (*plant)(const std::string& victim, const std::string& at);
  } plants[] = {
      {"symbolic link",
       [](const std::string& victim, const std::string& at) { fs::create_symlink(victim, at); }},
      {"hard link",
       [](const std::string& victim, const std::string& at) { fs::create_hard_link(victim, at); }},
      {"stale file",
       [](const std::string& victim, const std::string& at) { fs::copy_file(victim, at); }},
  };
  for (const auto& plant : plants) {
    SCOPED_TRACE(plant.what);
    test_support::TempDir elsewhere;
    elsewhere.write("victim", "precious");
    for (const char* name : {"Corvane.Prm.tmp", "Mail.Sys.tmp"}) {
      fs::remove(dir / name);
      plant.plant(elsewhere / "victim", dir / name);
    }
    const auto result = run();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, complete_out());
    EXPECT_EQ(elsewhere.read("victim"), "precious");
    EXPECT_EQ(dir.read("Corvane.Prm.tmp"), "precious");
    EXPECT_EQ(dir.read("Mail.Sys.tmp"), "precious");
    EXPECT_EQ(dir.read("Corvane.Prm"), control());
    EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Corvane.Prm.tmp", "Mail",
                                 "Mail.Sys", "Mail.Sys.tmp"}));
  }
}

TEST_P(OutputSafetyTest, ALinkedTargetIsReplacedThroughItsLink) {
  SKIP_UNLESS_POSIX_PROGRAMS("symbolic links");
  dir.write("real/prm", "old");
  fs::create_symlink("real/prm", dir / "Corvane.Prm");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "Corvane.Prm"));
  EXPECT_EQ(dir.read("real/prm"), control());
  EXPECT_EQ(dir.list("real"), Names{"prm"});
}

TEST_P(OutputSafetyTest, DevicesAndPipesAreWrittenInPlace) {
  fs::create_symlink("/dev/null", dir / "Corvane.Prm");
  ASSERT_EQ(::mkfifo((dir / "Mail.Sys").c_str(), 0644), 0);
  std::string through_pipe;
  std::thread reader([&] { through_pipe = test_support::read_file(dir / "Mail.Sys"); });
  const auto result = run();
  reader.join();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, complete_out());
  EXPECT_EQ(through_pipe, mail());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(dir / "Mail.Sys"));
}

TEST_P(OutputSafetyTest, ReplacedFilesKeepTheirModeAndReadOnlyOnesAreRefused) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX modes and another user");
  dir.write("Mail.Sys", "old");
  fs::permissions(dir / "Mail.Sys", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(run().exit_status, 0);
  EXPECT_EQ(dir.read("Mail.Sys"), mail());
  EXPECT_EQ(mode_of("Mail.Sys"), 0600u);
  EXPECT_EQ(mode_of("Corvane.Prm"), 0666u & ~[] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }());

  // A file the sysop may not write is refused as opening it would be.
  dir.write("Corvane.Prm", "read-only");
  fs::permissions(dir / "Corvane.Prm", fs::perms::owner_read | fs::perms::group_read |
                                           fs::perms::others_read);
  fs::permissions(dir.path(), fs::perms::all);
  auto as_sysop = program();
  as_sysop.user = 65534;
  const auto result = test_support::run_program(as_sysop);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with(std::string(kPathLines) + "\r\nUnable to open CORVANE.PRM\n"))
      << result.out;
  EXPECT_EQ(dir.read("Corvane.Prm"), "read-only");
  EXPECT_EQ(mode_of("Corvane.Prm"), 0444u);
}

// A file-size limit is an ordinary failed write, not a signal.
TEST_P(OutputSafetyTest, AFileSizeLimitFailsTheWriteAndKeepsThePreviousFile) {
  SKIP_UNLESS_POSIX_PROGRAMS("a file-size limit (setrlimit)");
  dir.write("Corvane.Prm", "previous");
  auto limited = program();
  limited.file_size_limit = 600;  // below either layout of Corvane.Prm
  const auto result = test_support::run_program(limited);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with("\r\nCould not write control file data to CORVANE.PRM\n"))
      << result.out;
  EXPECT_EQ(dir.read("Corvane.Prm"), "previous");
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail"}));
}

// Lines left out unnoticed would give files that look complete.
TEST_P(OutputSafetyTest, AnIncludeThatExistsButCannotBeOpenedEndsTheRun) {
  SKIP_UNLESS_POSIX_PROGRAMS("an open-file limit (setrlimit)");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own checks need files of their own";
#endif
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\nInclude more.cfg\n");
  dir.write("more.cfg", "Aka 1:1/1\n");
  auto few_files = program();
  few_files.open_file_limit = 4;  // the console and Corvane.Cfg: no room for more.cfg
  const auto result = test_support::run_program(few_files);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "\r\nUnable to read more.cfg\n");
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Mail", "more.cfg"}));
}

TEST_P(OutputSafetyTest, LinesThatNeverReachedTheConsoleMakeTheRunAFailure) {
  for (const bool full_out : {true, false}) {
    auto full = program();
    (full_out ? full.stdout_path : full.stderr_path) = "/dev/full";
    const auto result = test_support::run_program(full);
    EXPECT_EQ(result.exit_status, 1) << full_out;
    EXPECT_EQ(dir.read("Corvane.Prm"), control());
  }
}

// Each limit either lets the run complete, or ends it with one line and
// status 1 and nothing written; never with an abort. Somewhere below the
// smallest limit that completes, an allocation must fail in the run itself.
TEST_P(OutputSafetyTest, RunningOutOfMemoryEndsTheRunWithOneLine) {
  SKIP_UNLESS_POSIX_PROGRAMS("a memory limit (setrlimit)");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#else
  bool out_of_memory_seen = false;
  test_support::scan_memory_limits(
      program(),
      [&] {
        fs::remove(dir / "Corvane.Prm");
        fs::remove(dir / "Mail.Sys");
      },
      [&](const test_support::ProgramResult& result) {
        ASSERT_EQ(result.signal, 0);
        // An open that finds no memory for its stream is a file that cannot
        // be read; any other allocation is reported as such.
        ASSERT_EQ(result.exit_status, 1);
        ASSERT_TRUE(result.out.ends_with("\r\nOut of memory\n") ||
                    result.out.find("\r\nUnable to read Corvane.") != std::string::npos);
        out_of_memory_seen = out_of_memory_seen || result.out.ends_with("\r\nOut of memory\n");
        if (result.out.find("successfully") == std::string::npos) {
          EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Mail"}));
        }
      });
  EXPECT_TRUE(out_of_memory_seen);
#endif
}

// At every moment each target holds the previous file or a complete new
// one, however two runs interleave, and no temporary file is left.
TEST_P(OutputSafetyTest, TwoRunsAtOnceNeverLeaveAPartialFile) {
  dir.write("Corvane.Prm", control());
  for (int round = 0; round < kRounds; ++round) {
    test_support::StartedProgram first(program());
    test_support::StartedProgram second(program());
    std::atomic<bool> running = true;
    std::thread watcher([&] {
      while (running) ASSERT_EQ(dir.read("Corvane.Prm"), control());
    });
    const auto first_result = first.finish();
    const auto second_result = second.finish();
    running = false;
    watcher.join();
    ASSERT_EQ(first_result.exit_status, 0) << first_result.out << first_result.err;
    ASSERT_EQ(second_result.exit_status, 0) << second_result.out << second_result.err;
    ASSERT_EQ(dir.read("Mail.Sys"), mail());
    ASSERT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, OutputSafetyTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e
