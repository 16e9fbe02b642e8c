// How the output files are put in place when something around them is not
// as expected: links and stale files planted by others, special targets,
// modes, limits, signals, memory, full consoles, and two runs at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "tests/converter/converter_harness.h"
#include "tests/support/memory_limits.h"
#include "tests/support/test_devices.h"
#include "tests/support/windows_programs.h"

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

using test_support::Device;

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

// A link or file planted under a target's name with ".tmp" added, the name
// a careless writer would take for its temporary file, is neither followed,
// nor written, nor removed.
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
  SKIP_UNLESS_POSIX_PROGRAMS("devices and FIFOs");
  MAKE_DEVICE_OR_SKIP(dir / "null", Device::kNull);
  fs::create_symlink("null", dir / "Corvane.Prm");
  ASSERT_EQ(::mkfifo((dir / "Mail.Sys").c_str(), 0644), 0);
  std::string through_pipe;
  std::thread reader([&] { through_pipe = test_support::read_file(dir / "Mail.Sys"); });
  const auto result = run();
  reader.join();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, complete_out());
  EXPECT_EQ(through_pipe, mail());
  EXPECT_TRUE(fs::is_character_file(dir / "null"));
  EXPECT_TRUE(fs::is_fifo(dir / "Mail.Sys"));
}

// A regular file is never rewritten in place, which could leave it cut (a
// limit, a signal) or blended (a second run): where its folder takes no new
// file, the run fails, says why, and both files keep every byte.
TEST_P(OutputSafetyTest, AFolderClosedToNewFilesKeepsBothFilesWhole) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX folder rights and another user");
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  for (const char* name : {"Corvane.Prm", "Mail.Sys"}) {
    dir.write(name, std::string("previous ") + name);
    fs::permissions(dir / name, fs::perms::all);
  }
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  for (const std::optional<unsigned long> size_limit :
       {std::optional<unsigned long>{}, std::optional<unsigned long>{1}}) {
    auto as_sysop = program();
    as_sysop.user = 65534;
    as_sysop.file_size_limit = size_limit;
    const auto result = test_support::run_program(as_sysop);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 1);
    // A size limit cuts the captured console lines too.
    if (!size_limit) {
      EXPECT_TRUE(result.out.ends_with(std::string(kPathLines) +
                                       "\r\nUnable to open CORVANE.PRM\n"
                                       "Corvane.Prm: its folder does not allow new files\n"))
          << result.out;
    }
    EXPECT_EQ(dir.read("Corvane.Prm"), "previous Corvane.Prm");
    EXPECT_EQ(dir.read("Mail.Sys"), "previous Mail.Sys");
    EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
  }
}

// A link's text is the host's own name, followed from the link's folder;
// a link the system cannot follow is refused and stays as it was.
TEST_P(OutputSafetyTest, LinksAreFollowedAsTheSystemFollowsThemOrRefused) {
  SKIP_UNLESS_POSIX_PROGRAMS("symbolic links");
  dir.make_dir("sub");
  fs::create_symlink("sub\\evil", dir / "Corvane.Prm");
  ASSERT_EQ(run().exit_status, 0);
  EXPECT_EQ(dir.read("sub\\evil"), control());
  EXPECT_TRUE(fs::is_symlink(dir / "Corvane.Prm"));
  EXPECT_TRUE(dir.list("sub").empty());

  fs::remove(dir / "Corvane.Prm");
  fs::remove(dir / "sub\\evil");
  fs::remove(dir / "Mail.Sys");
  fs::create_symlink("loop", dir / "Corvane.Prm");
  fs::create_symlink("Corvane.Prm", dir / "loop");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with(
      "\r\nUnable to open CORVANE.PRM\nCorvane.Prm: its link cannot be followed (a loop, too "
      "many links or a name too long)\n"))
      << result.out;
  EXPECT_TRUE(fs::is_symlink(dir / "Corvane.Prm"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop"));
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "loop", "sub"}));
}

// A root run in a sticky folder that anyone may write does not follow a
// link another user planted there, and changes neither file.
TEST_P(OutputSafetyTest, ALinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
  SKIP_UNLESS_POSIX_PROGRAMS("links of other users");
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root";
  test_support::TempDir elsewhere;
  elsewhere.write("victim", "secret");
  fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(elsewhere / "victim", dir / "Corvane.Prm");
  ASSERT_EQ(::lchown((dir / "Corvane.Prm").c_str(), 65534, 65534), 0);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with(
      "\r\nUnable to open CORVANE.PRM\nCorvane.Prm: the link Corvane.Prm is not followed: it "
      "lies in a sticky folder that anyone may write, and belongs to neither that folder's owner "
      "nor this user\n"))
      << result.out;
  EXPECT_EQ(elsewhere.read("victim"), "secret");
  EXPECT_TRUE(fs::is_symlink(dir / "Corvane.Prm"));
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail"}));
}

// A folder that another run keeps locked is waited for as long as
// CORVANE_LOCK_WAIT says, with a word; then neither file changes.
TEST_P(OutputSafetyTest, AFolderLockedByAnotherRunEndsTheRunAfterABoundedWait) {
  SKIP_UNLESS_POSIX_PROGRAMS("folder locks");
  dir.write("Corvane.Prm", "previous");
  const int other_run = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
  for (const char* wait : {"0", "1"}) {
    SCOPED_TRACE(wait);
    const auto result = run({{"CORVANE_LOCK_WAIT", wait}});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(result.out.ends_with(
        "\r\nUnable to open CORVANE.PRM\nCorvane.Prm: its folder . is locked by another run\n"))
        << result.out;
    const std::string waited =
        "\n\nwaiting up to 1 second for folder .: another run holds its lock\n";
    EXPECT_EQ(result.err.ends_with(waited), wait == std::string("1")) << result.err;
    EXPECT_EQ(result.err.find("waiting"), result.err.rfind("waiting")) << "said once";
    EXPECT_EQ(dir.read("Corvane.Prm"), "previous");
    EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail"}));
  }
  ::close(other_run);
}

// In a folder the sysop may search and write but not list, letter case
// cannot be matched: the run says so once and writes the names as given.
TEST_P(OutputSafetyTest, AFolderThatCannotBeListedIsSaidToTakeNamesAsWritten) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX folder rights and another user");
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec);
  auto as_sysop = program();
  as_sysop.user = 65534;
  const auto result = test_support::run_program(as_sysop);
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(result.exit_status, 0) << result.out;
  const std::string said = "names in . are taken as written: the folder cannot be listed\n";
  EXPECT_TRUE(result.out.starts_with(said)) << result.out;
  EXPECT_EQ(result.out.find(said), result.out.rfind(said)) << "said once";
  EXPECT_EQ(dir.read("Corvane.Prm"), control());
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
}

TEST_P(OutputSafetyTest, ReplacedFilesKeepTheirModeAndReadOnlyOnesAreRefused) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX modes and another user");
  dir.write("Mail.Sys", "old");
  fs::permissions(dir / "Mail.Sys", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(run().exit_status, 0);
  EXPECT_EQ(dir.read("Mail.Sys"), mail());
  EXPECT_EQ(mode_of("Mail.Sys"), 0600u);
  EXPECT_EQ(
      mode_of("Corvane.Prm"), 0666u & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
      }());

  // A file the sysop may not write is refused as opening it would be.
  dir.write("Corvane.Prm", "read-only");
  fs::permissions(dir / "Corvane.Prm",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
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

// A console that loses lines (a full disk, a pipe whose reader has gone)
// fails the run before anything is replaced, so the failure status always
// means that the files are as they were.
TEST_P(OutputSafetyTest, LinesThatNeverReachedTheConsoleFailTheRunBeforeAnyFileChanges) {
  SKIP_UNLESS_POSIX_PROGRAMS("a full device and a closed pipe");
  MAKE_DEVICE_OR_SKIP(dir / "full", Device::kFull);
  for (const char* lost : {"standard output", "standard error", "closed pipe"}) {
    SCOPED_TRACE(lost);
    auto full = program();
    if (lost == std::string("standard output")) full.stdout_path = dir / "full";
    if (lost == std::string("standard error")) full.stderr_path = dir / "full";
    if (lost == std::string("closed pipe")) full.stderr_to_closed_pipe = true;
    const auto result = test_support::run_program(full);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Mail", "full"}));
  }
}

// A configuration file that is no file (a FIFO would wait for a writer, a
// device could be read for ever) is refused like one that cannot be read.
TEST_P(OutputSafetyTest, InputsThatAreNoFilesAreNotRead) {
  SKIP_UNLESS_POSIX_PROGRAMS("FIFOs and devices");
  MAKE_DEVICE_OR_SKIP(dir / "zero", Device::kZero);
  ASSERT_EQ(::mkfifo((dir / "pipe.cfg").c_str(), 0644), 0);
  for (const char* include : {"pipe.cfg", "zero"}) {
    SCOPED_TRACE(include);
    dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\nInclude " + include + "\n");
    const auto result = run();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, std::string("\r\nUnable to read ") + include + "\n");
  }
  fs::remove(dir / "Corvane.Cfg");
  ASSERT_EQ(::mkfifo((dir / "Corvane.Cfg").c_str(), 0644), 0);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "\r\nUnable to read Corvane.Cfg\n");
  EXPECT_EQ(dir.list(), (Names{"Corvane.Cfg", "Mail", "pipe.cfg", "zero"}));
}

// A sysop of the file's group rewrites it: the owner cannot be kept, the
// group and the mode are.
TEST_P(OutputSafetyTest, AFileRewrittenByAMemberOfItsGroupKeepsGroupAndMode) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX owners, groups and another user");
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  constexpr unsigned kGroup = 4242;
  dir.write("Corvane.Prm", "previous");
  ASSERT_EQ(::chown((dir / "Corvane.Prm").c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod((dir / "Corvane.Prm").c_str(), 0664), 0);
  fs::permissions(dir.path(), fs::perms::all);
  auto as_member = program();
  as_member.user = 65534;
  as_member.groups = {kGroup};
  const auto result = test_support::run_program(as_member);
  ASSERT_EQ(result.exit_status, 0) << result.out;
  EXPECT_EQ(dir.read("Corvane.Prm"), control());
  struct ::stat found {};
  ASSERT_EQ(::stat((dir / "Corvane.Prm").c_str(), &found), 0);
  EXPECT_EQ(found.st_uid, 65534u);
  EXPECT_EQ(found.st_gid, kGroup);
  EXPECT_EQ(found.st_mode & 07777, 0664u);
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

// A signal at any moment ends the run either before anything changed, with
// the failure status, or after both files were replaced; never between the
// two, and never leaving a temporary file.
TEST_P(OutputSafetyTest, ASignalAtAnyMomentLeavesBothOldOrBothNewFiles) {
  SKIP_UNLESS_POSIX_PROGRAMS("POSIX signals");
  std::mt19937 random(20261217);
  const int signals[] = {SIGTERM,   SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                         SIGVTALRM, SIGPROF, SIGSEGV, SIGRTMIN};
  for (int round = 0; round < kRounds * 2; ++round) {
    const int signal_number = signals[round % std::size(signals)];
    dir.write("Corvane.Prm", "previous control file");
    dir.write("Mail.Sys", "previous mail system file");
    test_support::StartedProgram started(program());
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(started.process(), signal_number);
    const auto result = started.finish();
    const bool replaced = dir.read("Corvane.Prm") == control();
    ASSERT_EQ(dir.read("Mail.Sys") == mail(), replaced) << round;
    if (!replaced) {
      ASSERT_EQ(dir.read("Corvane.Prm"), "previous control file") << round;
      ASSERT_EQ(dir.read("Mail.Sys"), "previous mail system file") << round;
    }
    // The failure status only when nothing changed, 0 only when both files
    // did; a run ends by the signal itself before its handlers are in place
    // or once both files are new.
    if (result.exit_status == 1) {
      ASSERT_FALSE(replaced) << round;
    }
    if (result.exit_status == 0) {
      ASSERT_TRUE(replaced) << round;
    }
    if (result.exit_status != 0 && result.exit_status != 1) {
      ASSERT_EQ(result.signal, signal_number) << round;
    }
    ASSERT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"})) << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, OutputSafetyTest, ::testing::ValuesIn(kBuilds), build_name);

// Converters of both builds at once on one node always leave a pair that
// one run wrote: both files in the 32-bit layout or both in the 16-bit one.
TEST(BothBuildsAtOnceTest, AlwaysLeaveAPairOfOneRun) {
  SKIP_UNLESS_POSIX_PROGRAMS("folder locks");
  test_support::TempDir dir;
  dir.make_dir("Mail/Netmail");
  dir.make_dir("Mail/Files");
  dir.make_dir("Mail/Hold");
  dir.write("Corvane.Cfg",
            "System Test Node\nSysop Test Operator\nNetMail mail/netmail/\nNetFile mail/files\n"
            "Hold mail/hold\nAddress 1:2/3\n");
  for (int round = 0; round < kRounds / 2; ++round) {
    std::vector<std::unique_ptr<test_support::StartedProgram>> runs;
    for (const Build& build : kBuilds) {
      test_support::ProgramRun run;
      run.program = build.program;
      run.working_directory = dir.path();
      runs.push_back(std::make_unique<test_support::StartedProgram>(run));
    }
    for (auto& started : runs) ASSERT_EQ(started->finish().exit_status, 0) << round;
    const std::size_t control_size = dir.read("Corvane.Prm").size();
    const std::size_t mail_size = dir.read("Mail.Sys").size();
    ASSERT_TRUE((control_size == 1171 && mail_size == 184) ||
                (control_size == 765 && mail_size == 174))
        << round << ": " << control_size << " " << mail_size;
    ASSERT_EQ(dir.list(), (Names{"Corvane.Cfg", "Corvane.Prm", "Mail", "Mail.Sys"}));
  }
}

// Two converters whose outputs link crosswise into two folders, started at
// once, both finish: each takes the two folders' locks in the same order.
TEST(BothBuildsAtOnceTest, CrossedLinksIntoTwoFoldersNeverDeadlock) {
  SKIP_UNLESS_POSIX_PROGRAMS("folder locks and symbolic links");
  test_support::TempDir dir;
  for (const char* node : {"X", "Y"}) {
    const std::string home = node;
    for (const char* folder : {"/Mail/Netmail", "/Mail/Files", "/Mail/Hold"}) {
      dir.make_dir(home + folder);
    }
    dir.write(home + "/Corvane.Cfg",
              "System Test Node\nSysop Test Operator\nNetMail mail/netmail/\nNetFile mail/files\n"
              "Hold mail/hold\nAddress 1:2/3\n");
  }
  dir.make_dir("A");
  dir.make_dir("B");
  fs::create_symlink("../A/x.prm", dir / "X/Corvane.Prm");
  fs::create_symlink("../B/x.sys", dir / "X/Mail.Sys");
  fs::create_symlink("../B/y.prm", dir / "Y/Corvane.Prm");
  fs::create_symlink("../A/y.sys", dir / "Y/Mail.Sys");
  for (int round = 0; round < kRounds / 5; ++round) {
    std::vector<std::unique_ptr<test_support::StartedProgram>> runs;
    for (std::size_t index = 0; index < 2; ++index) {
      test_support::ProgramRun run;
      run.program = kBuilds[index].program;
      run.working_directory = dir / (index == 0 ? "X" : "Y");
      run.environment = {{"CORVANE_LOCK_WAIT", "10"}};
      runs.push_back(std::make_unique<test_support::StartedProgram>(run));
    }
    for (auto& started : runs) {
      const auto result = started->finish();
      ASSERT_EQ(result.exit_status, 0) << round << result.out << result.err;
    }
  }
  EXPECT_EQ(dir.list("A"), (Names{"x.prm", "y.sys"}));
  EXPECT_EQ(dir.list("B"), (Names{"x.sys", "y.prm"}));
}

}  // namespace
}  // namespace converter_e2e
