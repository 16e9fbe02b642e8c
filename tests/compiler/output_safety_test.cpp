// How the compiled file is put in place when its name or its surroundings
// are not as expected: odd names, the source itself, special targets,
// limits, full consoles, memory, and two runs at once.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/compiler/compiler_harness.h"
#include "tests/support/memory_limits.h"
#include "tests/support/test_devices.h"
#include "tests/support/windows_programs.h"

namespace compiler_e2e {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const char kSource[] = "L1\nLHello\n";
using test_support::Device;

// Rounds of two runs at once; fewer where each start takes the sanitizers'
// or wine's time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20;
#else
const int kRounds = test_support::windows_programs() ? 20 : 100;
#endif

class OutputSafetyTest : public CompilerRun {
 protected:
  test_support::ProgramRun program(const std::vector<std::string>& arguments) const {
    test_support::ProgramRun run;
    run.program = GetParam().program;
    run.arguments = arguments;
    run.working_directory = dir.path();
    return run;
  }

  // The file that kSource compiles to.
  std::string compiled() {
    test_support::TempDir reference;
    reference.write("lang.src", kSource);
    auto run = program({reference / "lang.src", reference / "out.lng"});
    EXPECT_EQ(test_support::run_program(run).exit_status, 0);
    return reference.read("out.lng");
  }
};

TEST_P(OutputSafetyTest, NamesThatWouldLoseTheSourceOrNothingAtAllAreRefused) {
  dir.write("lang.src", kSource);
  fs::create_hard_link(dir / "lang.src", dir / "linked.lng");
  for (const std::string output : {"", "lang.src", "linked.lng", "./lang.src"}) {
    SCOPED_TRACE(output);
    const auto result = run({"lang.src", output});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.err, banner() + "Can not open output file " + output + "\n");
    EXPECT_EQ(dir.read("lang.src"), kSource);
    EXPECT_EQ(dir.list(), (Names{"lang.src", "linked.lng"}));
  }
}

TEST_P(OutputSafetyTest, TheTemporaryFileNeverTakesANameOfTheUsers) {
  const std::string expected = compiled();
  // A source named as a careless writer names its temporary file (the
  // target's name with ".tmp"), a stale file of that kind, and the longest
  // name a folder entry may have.
  dir.write("x.lng.tmp", kSource);
  dir.write("out.lng.tmp", "stale");
  const std::string longest(255, 'n');
  for (const std::string& output : {std::string("x.lng"), std::string("out.lng"), longest}) {
    SCOPED_TRACE(output.substr(0, 10));
    const auto result = run({"x.lng.tmp", output});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(dir.read(output), expected);
  }
  EXPECT_EQ(dir.read("x.lng.tmp"), kSource);
  EXPECT_EQ(dir.read("out.lng.tmp"), "stale");
  EXPECT_EQ(dir.list(), (Names{longest, "out.lng", "out.lng.tmp", "x.lng", "x.lng.tmp"}));
}

TEST_P(OutputSafetyTest, DevicesAndPipesAreWrittenInPlace) {
  SKIP_UNLESS_POSIX_PROGRAMS("devices and FIFOs");
  MAKE_DEVICE_OR_SKIP(dir / "null", Device::kNull);
  const std::string expected = compiled();
  dir.write("lang.src", kSource);
  const auto to_null = run({"lang.src", "null"});
  EXPECT_EQ(to_null.exit_status, 0) << to_null.err;
  EXPECT_TRUE(
      to_null.err.ends_with("Size of complete table: " + std::to_string(expected.size()) + "\n"));
  EXPECT_TRUE(fs::is_character_file(dir / "null"));

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::string through_pipe;
  std::thread reader([&] { through_pipe = test_support::read_file(dir / "pipe"); });
  const auto to_pipe = run({"lang.src", "pipe"});
  reader.join();
  EXPECT_EQ(to_pipe.exit_status, 0) << to_pipe.err;
  EXPECT_EQ(through_pipe, expected);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

// A compiled file is never rewritten in place, which could leave it cut (a
// limit, a signal) or blended (a second run): where its folder takes no new
// file, the run fails, says why, and the file keeps every byte.
TEST_P(OutputSafetyTest, AFolderClosedToNewFilesKeepsTheTargetWhole) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX folder rights and another user");
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  dir.write("lang.src", kSource);
  dir.write("out.lng", "previous");
  fs::permissions(dir / "out.lng", fs::perms::all);
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  auto as_sysop = program({"lang.src", "out.lng"});
  as_sysop.user = 65534;
  const auto result = test_support::run_program(as_sysop);
  EXPECT_EQ(result.exit_status, GetParam().failure_code);
  EXPECT_EQ(result.err, banner() +
                            "Can not open output file out.lng\n"
                            "out.lng: its folder does not allow new files\n");
  EXPECT_EQ(dir.read("out.lng"), "previous");
  EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
}

// The output's name is resolved once; a link's text is the host's own name,
// followed from the link's folder, and a link the system cannot follow is
// refused and kept.
TEST_P(OutputSafetyTest, LinksAreFollowedAsTheSystemFollowsThemOrRefused) {
  SKIP_UNLESS_POSIX_PROGRAMS("symbolic links");
  const std::string expected = compiled();
  dir.write("lang.src", kSource);
  dir.make_dir("sub");
  fs::create_symlink("sub\\evil", dir / "out.lng");
  ASSERT_EQ(run({"lang.src", "out.lng"}).exit_status, 0);
  EXPECT_EQ(dir.read("sub\\evil"), expected);
  EXPECT_TRUE(dir.list("sub").empty());

  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  dir.write("real", "previous");
  for (int link = 0; link < 45; ++link) {
    fs::create_symlink(link == 44 ? "real" : "l" + std::to_string(link + 1),
                       dir / ("l" + std::to_string(link)));
  }
  for (const char* output : {"a", "l0"}) {
    SCOPED_TRACE(output);
    const auto result = run({"lang.src", output});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.err, banner() + "Can not open output file " + output + "\n" + output +
                              ": its link cannot be followed (a loop, too many links or a name "
                              "too long)\n");
    EXPECT_TRUE(fs::is_symlink(dir / output));
  }
  EXPECT_EQ(dir.read("real"), "previous");
  // The source, sub, the file "sub\\evil", its link out.lng, a, b, 45 links and real.
  EXPECT_EQ(dir.list().size(), 52u);
}

// A root run in a sticky folder that anyone may write does not follow a
// link another user planted there: the file it leads to stays as it was.
TEST_P(OutputSafetyTest, ALinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
  SKIP_UNLESS_POSIX_PROGRAMS("links of other users");
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root";
  dir.write("lang.src", kSource);
  dir.write("sec/victim", "secret");
  ASSERT_EQ(::chmod((dir / "sec").c_str(), 0700), 0);
  dir.make_dir("pub");
  ASSERT_EQ(::chmod((dir / "pub").c_str(), 01777), 0);
  fs::create_symlink(dir / "sec/victim", dir / "pub/out.lng");
  ASSERT_EQ(::lchown((dir / "pub/out.lng").c_str(), 65534, 65534), 0);
  const auto result = run({"lang.src", "pub/out.lng"});
  EXPECT_EQ(result.exit_status, GetParam().failure_code);
  EXPECT_EQ(result.err, banner() +
                            "Can not open output file pub/out.lng\n"
                            "pub/out.lng: the link pub/out.lng is not followed: it lies in a "
                            "sticky folder that anyone may write, and belongs to neither that "
                            "folder's owner nor this user\n");
  EXPECT_EQ(dir.read("sec/victim"), "secret");
  EXPECT_EQ(dir.list("sec"), Names{"victim"});
  EXPECT_EQ(dir.list("pub"), Names{"out.lng"});
}

// A run that finds its folder locked by another says so once and waits as
// long as CORVANE_LOCK_WAIT says; a lock released meanwhile lets it go on,
// one kept ends it with the folder named and the output as it was.
TEST_P(OutputSafetyTest, AFolderLockedByAnotherRunIsWaitedForABoundedTime) {
  SKIP_UNLESS_POSIX_PROGRAMS("folder locks");
  dir.write("lang.src", kSource);
  dir.write("out.lng", "previous");
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released);
    const int other_run = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other_run, 0);
    ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
    auto waiting = program({"lang.src", "out.lng"});
    waiting.environment = {{"CORVANE_LOCK_WAIT", released ? "20" : "1"}};
    test_support::StartedProgram started(waiting);
    if (released) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (released) ::close(other_run);
    const auto result = started.finish();
    if (!released) ::close(other_run);
    const std::string waited = std::string("waiting up to ") +
                               (released ? "20 seconds" : "1 second") +
                               " for folder .: another run holds its lock\n";
    if (released) {
      EXPECT_EQ(result.exit_status, 0) << result.err;
      EXPECT_TRUE(result.err.starts_with(banner() + waited)) << result.err;
      EXPECT_EQ(dir.read("out.lng"), compiled());
    } else {
      EXPECT_EQ(result.exit_status, GetParam().failure_code);
      EXPECT_EQ(result.err, banner() + waited +
                                "Can not open output file out.lng\n"
                                "out.lng: its folder . is locked by another run\n");
      EXPECT_EQ(dir.read("out.lng"), "previous");
    }
    EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
  }
}

// A run killed between its create and its rename can leave its new file
// under a temporary name holding its process number; the next run in that
// folder removes it, and keeps one of a process that still runs.
TEST_P(OutputSafetyTest, ATemporaryFileOfAKilledRunIsRemovedByTheNextRun) {
  SKIP_UNLESS_POSIX_PROGRAMS("process numbers in temporary names");
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string left = ".cv-" + std::to_string(child) + "-k9x2m1";
  const std::string live = ".cv-" + std::to_string(::getpid()) + "-k9x2m1";
  dir.write("lang.src", kSource);
  dir.write(left, "half a file");
  dir.write(live, "still being written");
  const auto result = run({"lang.src", "out.lng"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(dir.list(), (Names{live, "lang.src", "out.lng"}));
}

// In a folder the sysop may search and write but not list, letter case
// cannot be matched: the run says so once and writes the name as given.
TEST_P(OutputSafetyTest, AFolderThatCannotBeListedIsSaidToTakeNamesAsWritten) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX folder rights and another user");
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  dir.write("lang.src", kSource);
  ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec);
  auto as_sysop = program({"lang.src", "out.lng"});
  as_sysop.user = 65534;
  const auto result = test_support::run_program(as_sysop);
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  const std::string said = "names in . are taken as written: the folder cannot be listed\n";
  EXPECT_TRUE(result.err.starts_with(banner() + said)) << result.err;
  EXPECT_EQ(result.err.find(said), result.err.rfind(said)) << "said once";
  EXPECT_EQ(dir.read("out.lng"), compiled());
  EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
}

// A folder link in the output's path that a deploy script flips back and
// forth meanwhile: every run puts a whole file in one of the two folders,
// and leaves nothing else in either.
TEST_P(OutputSafetyTest, AFolderLinkFlippedMeanwhileNeverSplitsARun) {
  SKIP_UNLESS_POSIX_PROGRAMS("symbolic links");
  const std::string expected = compiled();
  dir.write("lang.src", kSource);
  dir.make_dir("a");
  dir.make_dir("b");
  fs::create_symlink("a", dir / "current");
  std::atomic<bool> flipping = true;
  std::thread flipper([&] {
    for (bool to_b = true; flipping; to_b = !to_b) {
      fs::create_symlink(to_b ? "b" : "a", dir / "next");
      fs::rename(dir / "next", dir / "current");
    }
  });
  std::vector<test_support::ProgramResult> results;
  for (int round = 0; round < kRounds / 4; ++round) {
    results.push_back(test_support::run_program(program({"lang.src", "current/out.lng"})));
  }
  flipping = false;
  flipper.join();
  for (const auto& result : results) EXPECT_EQ(result.exit_status, 0) << result.err;
  for (const char* folder : {"a", "b"}) {
    const Names names = dir.list(folder);
    EXPECT_TRUE(names.empty() || names == Names{"out.lng"}) << folder << ": " << names.size();
    if (!names.empty()) {
      EXPECT_EQ(dir.read(std::string(folder) + "/out.lng"), expected);
    }
  }
}

// A source that is no file (a FIFO would wait for a writer, a device could
// be read for ever) is not read.
TEST_P(OutputSafetyTest, ASourceThatIsNoFileIsNotRead) {
  SKIP_UNLESS_POSIX_PROGRAMS("FIFOs and devices");
  MAKE_DEVICE_OR_SKIP(dir / "zero", Device::kZero);
  ASSERT_EQ(::mkfifo((dir / "pipe.src").c_str(), 0644), 0);
  for (const char* source : {"pipe.src", "zero"}) {
    SCOPED_TRACE(source);
    const auto result = run({source, "out.lng"});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.err, banner() + "Error reading input file " + source + "\n");
  }
  EXPECT_EQ(dir.list(), (Names{"pipe.src", "zero"}));
}

TEST_P(OutputSafetyTest, AFileSizeLimitFailsTheWriteAndKeepsThePreviousFile) {
  SKIP_UNLESS_POSIX_PROGRAMS("a file-size limit (setrlimit)");
  dir.write("lang.src", kSource);
  dir.write("out.lng", "previous");
  auto limited = program({"lang.src", "out.lng"});
  limited.file_size_limit = 1000;  // below the 1040 bytes of the fixed parts
  const auto result = test_support::run_program(limited);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, GetParam().failure_code);
  EXPECT_TRUE(result.err.ends_with("Unable to properly close output file out.lng\n")) << result.err;
  EXPECT_EQ(dir.read("out.lng"), "previous");
  EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"}));
}

// A console that loses messages (a full disk, a pipe whose reader has gone)
// fails the run before the output is replaced, so the failure status always
// means that the output is as it was.
TEST_P(OutputSafetyTest, MessagesThatNeverReachedTheConsoleFailTheRunBeforeTheOutputChanges) {
  SKIP_UNLESS_POSIX_PROGRAMS("a full device and a closed pipe");
  MAKE_DEVICE_OR_SKIP(dir / "full", Device::kFull);
  dir.write("lang.src", kSource);
  for (const bool closed_pipe : {false, true}) {
    auto full = program({"lang.src", "out.lng"});
    if (closed_pipe) {
      full.stderr_to_closed_pipe = true;
    } else {
      full.stderr_path = dir / "full";
    }
    const auto result = test_support::run_program(full);
    EXPECT_EQ(result.signal, 0) << closed_pipe;
    EXPECT_EQ(result.exit_status, GetParam().failure_code) << closed_pipe;
    EXPECT_EQ(dir.list(), (Names{"full", "lang.src"}));
  }
}

// Each limit either lets the run complete, or ends it with one line and the
// failure code and nothing written; never with an abort. (The compiler takes
// all its memory up front, so near the smallest limit that completes there
// may be no limit at which the run starts but an allocation of its own
// fails; the handler itself is tested in platform/file_replacement_test.)
TEST_P(OutputSafetyTest, RunningOutOfMemoryEndsTheRunWithOneLine) {
  SKIP_UNLESS_POSIX_PROGRAMS("a memory limit (setrlimit)");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#else
  dir.write("lang.src", kSource);
  test_support::scan_memory_limits(
      program({"lang.src", "out.lng"}), [&] { fs::remove(dir / "out.lng"); },
      [&](const test_support::ProgramResult& result) {
        ASSERT_EQ(result.signal, 0);
        ASSERT_EQ(result.exit_status, GetParam().failure_code);
        ASSERT_TRUE(result.err.ends_with("Out of memory\n") ||
                    result.err.ends_with("Can not open input file lang.src\n") ||
                    result.err.find("Unable to allocate") != std::string::npos);
        EXPECT_EQ(dir.list(), Names{"lang.src"});
      });
#endif
}

// Whatever is renamed last wins; the output is never a mixture or a part.
TEST_P(OutputSafetyTest, TwoRunsAtOnceNeverLeaveAPartialFile) {
  dir.write("one.src", "L1\nLOne\n");
  dir.write("two.src", "L2\nLTwo\nLTwo again\n");
  ASSERT_EQ(run({"one.src", "one.lng"}).exit_status, 0);
  ASSERT_EQ(run({"two.src", "two.lng"}).exit_status, 0);
  const std::string one = dir.read("one.lng"), two = dir.read("two.lng");
  fs::copy_file(dir / "one.lng", dir / "out.lng");
  for (int round = 0; round < kRounds; ++round) {
    test_support::StartedProgram first(program({"one.src", "out.lng"}));
    test_support::StartedProgram second(program({"two.src", "out.lng"}));
    std::atomic<bool> running = true;
    std::thread watcher([&] {
      while (running) {
        const std::string seen = dir.read("out.lng");
        ASSERT_TRUE(seen == one || seen == two) << seen.size();
      }
    });
    const auto first_result = first.finish();
    const auto second_result = second.finish();
    running = false;
    watcher.join();
    ASSERT_EQ(first_result.exit_status, 0) << first_result.out << first_result.err;
    ASSERT_EQ(second_result.exit_status, 0) << second_result.out << second_result.err;
    ASSERT_EQ(dir.list(), (Names{"one.lng", "one.src", "out.lng", "two.lng", "two.src"}));
  }
}

// Runs that write one missing output under different spellings take turns:
// the first creates it, the others replace it under its existing name.
TEST_P(OutputSafetyTest, RunsWritingOneOutputUnderOtherSpellingsMakeOneFile) {
  SKIP_UNLESS_POSIX_PROGRAMS("names told apart by letter case");
  dir.write("lang.src", kSource);
  for (int round = 0; round < kRounds / 4; ++round) {
    std::vector<std::unique_ptr<test_support::StartedProgram>> runs;
    for (const char* output : {"out.lng", "OUT.LNG", "Out.Lng", "oUT.lNG"}) {
      runs.push_back(std::make_unique<test_support::StartedProgram>(program({"lang.src", output})));
    }
    for (auto& started : runs) ASSERT_EQ(started->finish().exit_status, 0) << round;
    const Names names = dir.list();
    ASSERT_EQ(names.size(), 2u) << round;
    for (const std::string& name : names) {
      if (name != "lang.src") fs::remove(dir / name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, OutputSafetyTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e
