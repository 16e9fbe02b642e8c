#include "platform/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/run_guard.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileReplacement;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::TempDir;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Writes "new" through a replacement of dir/target on `disk`; true when the
// new file was put in place.
bool replace(platform::Disk& disk, const TempDir& dir) {
  FileReplacement replacement(disk, dir / "target");
  if (!replacement.open()) return false;
  if (!replacement.write("new", 1, 3)) return false;
  if (!replacement.close()) return false;
  return replacement.commit();
}

TEST(FileReplacementTest, PutsTheNewFileInPlaceAndLeavesNothingElse) {
  TempDir dir;
  dir.write("target", "old content");
  platform::RealDisk disk;
  ASSERT_TRUE(replace(disk, dir));
  EXPECT_EQ(dir.read("target"), "new");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
}

TEST(FileReplacementTest, AnyFailureKeepsThePreviousFileAndRemovesTheTemporaryOne) {
  for (const auto operation :
       {DiskOperation::kOpen, DiskOperation::kWrite, DiskOperation::kSync, DiskOperation::kClose,
        DiskOperation::kName, DiskOperation::kRename, DiskOperation::kAdopt}) {
    TempDir dir;
    dir.write("target", "old content");
    FailingDisk disk;
    disk.fail(operation, 1);
    EXPECT_FALSE(replace(disk, dir));
    EXPECT_EQ(dir.read("target"), "old content");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
  }
}

// A regular file is never rewritten in place: emptied first, it could be
// left cut by a limit or a signal, or blended by a second run.
TEST(FileReplacementTest, AFolderThatTakesNoNewFilesLeavesTheTargetWhole) {
  for (const int refusal : {EACCES, EPERM}) {
    TempDir dir;
    dir.write("target", "old content");
    FailingDisk disk;
    disk.fail(DiskOperation::kOpen, 1);
    disk.set_open_error(refusal);
    FileReplacement replacement(disk, dir / "target");
    EXPECT_FALSE(replacement.open());
    EXPECT_EQ(replacement.failure_reason(), "its folder does not allow new files");
    EXPECT_EQ(dir.read("target"), "old content");
    EXPECT_EQ(dir.list(), Names{"target"});
  }
}

// The name is resolved once; from there on a link's text is a host name,
// relative to the link's own folder, followed hop by hop.
TEST(FileReplacementTest, LinksAreFollowedAsTheSystemFollowsThem) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, text
    std::string target;                                      // the name given
    std::string written;                                     // the file that gets the new bytes
  } cases[] = {
      {"a chain of two links", {{"a", "b"}, {"b", "real"}}, "a", "real"},
      {"a relative link in a subfolder", {{"sub/out", "real"}}, "sub/out", "sub/real"},
      {"a link text holding a backslash", {{"out", "sub\\evil"}}, "out", "sub\\evil"},
      {"a link to an absent file", {{"out", "new"}}, "out", "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.make_dir("sub");
    for (const auto& [name, text] : c.links) fs::create_symlink(text, dir / name);
    platform::RealDisk disk;
    FileReplacement replacement(disk, dir / c.target);
    ASSERT_TRUE(replacement.open());
    ASSERT_TRUE(replacement.write("new", 1, 3));
    ASSERT_TRUE(replacement.close());
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(dir.read(c.written), "new");
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
    if (c.written != "sub/real") {
      EXPECT_TRUE(dir.list("sub").empty());
    }
  }
}

// A name that starts with a backslash starts at the root, as on DOS.
TEST(FileReplacementTest, ANameStartingWithABackslashStartsAtTheRoot) {
  TempDir dir;
  dir.write("target", "old");
  std::string dos_name = dir / "target";
  for (char& c : dos_name) {
    if (c == '/') c = '\\';
  }
  ASSERT_EQ(dos_name.front(), '\\');
  platform::RealDisk disk;
  FileReplacement replacement(disk, dos_name);
  ASSERT_TRUE(replacement.open());
  ASSERT_TRUE(replacement.write("new", 1, 3));
  ASSERT_TRUE(replacement.close());
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(dir.read("target"), "new");
  EXPECT_EQ(dir.list(), Names{"target"});
}

TEST(FileReplacementTest, ALinkTheSystemCannotFollowIsRefusedAndKept) {
  TempDir loop;
  fs::create_symlink("b", loop / "a");
  fs::create_symlink("a", loop / "b");
  TempDir chain;  // longer than the system follows
  chain.write("real", "old");
  for (int link = 0; link < 45; ++link) {
    fs::create_symlink(link == 44 ? "real" : "l" + std::to_string(link + 1),
                       chain / ("l" + std::to_string(link)));
  }
  for (const auto& [dir, name] : {std::pair<const TempDir*, const char*>{&loop, "a"},
                                  std::pair<const TempDir*, const char*>{&chain, "l0"}}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> before = dir->list();
    platform::RealDisk disk;
    FileReplacement replacement(disk, *dir / name);
    EXPECT_FALSE(replacement.open());
    EXPECT_EQ(replacement.failure_reason(),
              "its link cannot be followed (a loop, too many links or a name too long)");
    EXPECT_EQ(dir->list(), before);
    for (const std::string& entry : before) {
      if (entry != "real") {
        EXPECT_TRUE(fs::is_symlink(*dir / entry)) << entry;
      }
    }
  }
  EXPECT_EQ(chain.read("real"), "old");
}

// In a sticky folder that anyone may write, a link of a third user is not
// followed, as the system itself would refuse it: a root run must not write
// through a link another user planted there to a file of root's.
TEST(FileReplacementTest, ALinkOfAnotherUserInAStickySharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root";
  constexpr unsigned kOther = 65534, kThird = 65533;
  const unsigned self = ::geteuid();
  const struct {
    const char* what;
    unsigned folder_mode, folder_owner, link_owner;
    bool followed;
  } cases[] = {
      {"a third user's link in a sticky shared folder", 01777, self, kOther, false},
      {"a link of the folder's owner", 01777, kOther, kOther, true},
      {"a link of this user in another's folder", 01777, kOther, self, true},
      {"a third user's link in another's folder", 01777, kOther, kThird, false},
      {"a folder without the sticky bit", 0777, self, kOther, true},
      {"a sticky folder that only its group may write", 01775, self, kOther, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("sec/victim", "secret");
    ASSERT_EQ(::chmod((dir / "sec").c_str(), 0700), 0);
    dir.make_dir("pub");
    ASSERT_EQ(::chown((dir / "pub").c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(::chmod((dir / "pub").c_str(), c.folder_mode), 0);
    fs::create_symlink(dir / "sec/victim", dir / "pub/out");
    ASSERT_EQ(::lchown((dir / "pub/out").c_str(), c.link_owner, c.link_owner), 0);
    platform::RealDisk disk;
    FileReplacement replacement(disk, dir / "pub/out");
    if (!c.followed) {
      EXPECT_FALSE(replacement.open());
      EXPECT_EQ(replacement.failure_reason(),
                "the link " + dir / "pub/out" +
                    " is not followed: it lies in a sticky folder that anyone may write, and "
                    "belongs to neither that folder's owner nor this user");
      EXPECT_EQ(dir.read("sec/victim"), "secret");
      EXPECT_EQ(dir.list("sec"), Names{"victim"});
      EXPECT_EQ(dir.list("pub"), Names{"out"});
      EXPECT_TRUE(fs::is_symlink(dir / "pub/out"));
      continue;
    }
    ASSERT_TRUE(replacement.open() && replacement.write("new", 1, 3) && replacement.close() &&
                replacement.commit());
    EXPECT_EQ(dir.read("sec/victim"), "new");
  }
}

// Every link on the way is judged, not only the one given: a link of one's
// own may lead to a planted one.
TEST(FileReplacementTest, APlantedLinkFurtherAlongAChainIsNotFollowedEither) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root";
  TempDir dir;
  dir.write("sec/victim", "secret");
  dir.make_dir("pub");
  ASSERT_EQ(::chmod((dir / "pub").c_str(), 01777), 0);
  fs::create_symlink(dir / "pub/planted", dir / "out");
  fs::create_symlink(dir / "sec/victim", dir / "pub/planted");
  ASSERT_EQ(::lchown((dir / "pub/planted").c_str(), 65534, 65534), 0);
  platform::RealDisk disk;
  FileReplacement replacement(disk, dir / "out");
  EXPECT_FALSE(replacement.open());
  EXPECT_NE(replacement.failure_reason().find("the link " + dir / "pub/planted" + " is not"),
            std::string::npos)
      << replacement.failure_reason();
  EXPECT_EQ(dir.read("sec/victim"), "secret");
}

// The file is put on the disk before it takes the name, and keeps the
// previous file's mode and owner; a mode that cannot be kept fails the run.
TEST(FileReplacementTest, TheNewFileIsSyncedAndKeepsModeAndOwner) {
  for (const unsigned mode : {0644u, 0640u, 0600u}) {
    TempDir dir;
    dir.write("target", "old");
    ASSERT_EQ(::chmod((dir / "target").c_str(), mode), 0);
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
      ASSERT_EQ(::chown((dir / "target").c_str(), 65534, 65534), 0);
    }
    FailingDisk disk;
    ASSERT_TRUE(replace(disk, dir));
    EXPECT_EQ(disk.calls(DiskOperation::kSync), 1);
    struct ::stat found {};
    ASSERT_EQ(::stat((dir / "target").c_str(), &found), 0);
    EXPECT_EQ(found.st_mode & 07777, mode);
    if (as_root) {
      EXPECT_EQ(found.st_uid, 65534u);
      EXPECT_EQ(found.st_gid, 65534u);
    }
  }
  TempDir dir;
  dir.write("target", "old");
  FailingDisk disk;
  disk.fail(DiskOperation::kAdopt, 1);
  EXPECT_FALSE(replace(disk, dir));
  EXPECT_EQ(dir.read("target"), "old");
  EXPECT_EQ(dir.list(), Names{"target"});
}

// Two files of one run: both are written and synced before the first
// rename, so a failure on the way leaves both previous files.
TEST(FileReplacementTest, FilesCommittedTogetherChangeTogetherOrNotAtAll) {
  for (const bool fail : {true, false}) {
    TempDir dir;
    dir.write("one", "old one");
    dir.write("two", "old two");
    FailingDisk disk;
    if (fail) disk.fail(DiskOperation::kRename, 1);
    FileReplacement one(disk, dir / "one"), two(disk, dir / "two");
    ASSERT_TRUE(one.open() && one.write("new one", 1, 7) && one.close());
    ASSERT_TRUE(two.open() && two.write("new two", 1, 7) && two.close());
    const FileReplacement* failed = nullptr;
    EXPECT_EQ(FileReplacement::commit_together({&one, &two}, &failed), !fail);
    EXPECT_EQ(failed, fail ? &one : nullptr);
    EXPECT_EQ(dir.read("one"), fail ? "old one" : "new one");
    EXPECT_EQ(dir.read("two"), fail ? "old two" : "new two");
    EXPECT_EQ(dir.list(), (Names{"one", "two"}));
  }
}

// Another run holding the folder's lock is waited for: runs on one output
// take turns from resolving its name to the rename.
TEST(FileReplacementTest, AReplacementWaitsForTheFolderLockOfAnotherRun) {
  TempDir dir;
  dir.write("target", "old");
  const int other_run = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
  std::atomic<bool> replaced = false;
  std::thread run([&] {
    platform::RealDisk disk;
    replaced = replace(disk, dir);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(replaced);
  EXPECT_EQ(dir.read("target"), "old");
  ::close(other_run);
  run.join();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(dir.read("target"), "new");
}

// A lock that another run keeps is waited for as long as CORVANE_LOCK_WAIT
// says, and no longer: then nothing is changed and the reason is given.
TEST(FileReplacementTest, AFolderLockHeldElsewhereIsWaitedForABoundedTime) {
  TempDir dir;
  dir.write("target", "old");
  const int other_run = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
  for (const auto& [wait, shortest, longest] :
       {std::tuple{"0", 0.0, 0.5}, std::tuple{"1", 0.9, 2.5}}) {
    SCOPED_TRACE(wait);
    ::setenv("CORVANE_LOCK_WAIT", wait, 1);
    platform::RealDisk disk;
    FileReplacement replacement(disk, dir / "target");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(replacement.open());
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), shortest);
    EXPECT_LE(waited.count(), longest);
    EXPECT_EQ(replacement.failure_reason(),
              "its folder " + dir.path() + " is locked by another run");
    EXPECT_EQ(dir.read("target"), "old");
    EXPECT_EQ(dir.list(), Names{"target"});
  }
  ::unsetenv("CORVANE_LOCK_WAIT");
  ::close(other_run);
}

// Whether another open file description could take the folder's lock now.
bool folder_locked(const std::string& folder) {
  const int probe = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const bool locked = ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(probe);
  return locked;
}

// The lock that counts is that of the folder the file is written in: the
// link's target's, not the link's own.
TEST(FileReplacementTest, TheLockTakenIsThatOfTheFolderOfTheLinksTarget) {
  TempDir dir;
  dir.write("other/real", "old");
  fs::create_symlink("other/real", dir / "out");
  ::setenv("CORVANE_LOCK_WAIT", "0", 1);
  for (const bool target_folder_held : {false, true}) {
    SCOPED_TRACE(target_folder_held);
    const std::string held = target_folder_held ? dir / "other" : dir.path();
    const int other_run = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
    platform::RealDisk disk;
    FileReplacement replacement(disk, dir / "out");
    EXPECT_EQ(replacement.open(), !target_folder_held) << replacement.failure_reason();
    if (!target_folder_held) {
      EXPECT_TRUE(folder_locked(dir / "other"));
    }
    replacement.abandon();
    ::close(other_run);
  }
  ::unsetenv("CORVANE_LOCK_WAIT");
  EXPECT_EQ(dir.read("other/real"), "old");
}

// A folder that may not be listed is still locked where the system lets
// this process open it (root may).
TEST(FileReplacementTest, AFolderThatCannotBeListedIsStillLockedWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a process that may open any folder";
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec);
  platform::RealDisk disk;
  FileReplacement replacement(disk, dir / "out");
  ASSERT_TRUE(replacement.open());
  EXPECT_TRUE(folder_locked(dir.path()));
  ASSERT_TRUE(replacement.write("new", 1, 3) && replacement.close() && replacement.commit());
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(dir.read("out"), "new");
}

// Two replacements of one run in one folder share its lock: it stays until
// the last of them is done, so another run never slips in between.
TEST(FileReplacementTest, AFolderLockSharedInOneRunIsHeldUntilTheLastReplacementEnds) {
  TempDir dir;
  platform::RealDisk disk;
  FileReplacement one(disk, dir / "one"), two(disk, dir / "two");
  FileReplacement::lock_together({&one, &two});
  ASSERT_TRUE(one.open() && two.open());
  ASSERT_TRUE(one.write("1", 1, 1) && one.close() && one.commit());
  EXPECT_TRUE(folder_locked(dir.path()));
  two.abandon();
  EXPECT_FALSE(folder_locked(dir.path()));
  EXPECT_EQ(dir.list(), Names{"one"});
}

TEST(FileReplacementTest, ADirectoryOrAMissingFolderCannotBeOpened) {
  TempDir dir;
  dir.make_dir("target");
  platform::RealDisk disk;
  FileReplacement over_directory(disk, dir / "target");
  EXPECT_FALSE(over_directory.open());
  FileReplacement in_missing_folder(disk, dir / "missing/target");
  EXPECT_FALSE(in_missing_folder.open());
  EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
}

// Two replacements of one target, interleaved step by step: each writes a
// file of its own, and the target is always one whole version.
TEST(FileReplacementTest, InterleavedReplacementsEachPutAWholeFileInPlace) {
  TempDir dir;
  dir.write("target", "old");
  platform::RealDisk disk;
  FileReplacement first(disk, dir / "target");
  FileReplacement second(disk, dir / "target");
  ASSERT_TRUE(first.open());
  ASSERT_TRUE(second.open());
  ASSERT_TRUE(first.write("first version", 1, 13));
  ASSERT_TRUE(second.write("second", 1, 6));
  ASSERT_TRUE(second.close());
  EXPECT_EQ(dir.read("target"), "old");
  ASSERT_TRUE(second.commit());
  EXPECT_EQ(dir.read("target"), "second");
  ASSERT_TRUE(first.close());
  ASSERT_TRUE(first.commit());
  EXPECT_EQ(dir.read("target"), "first version");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
}

// A disk that names every new file at once, as where the system cannot
// make a file of no name.
class NamedFileDisk : public platform::RealDisk {
 public:
  std::FILE* create_beside(int folder, const char* target, std::string* name) override {
    std::FILE* file = RealDisk::create_beside(folder, target, name);
    if (file != nullptr && name->empty() && RealDisk::give_name(file, folder, target, name) != 0) {
      std::fclose(file);
      return nullptr;
    }
    return file;
  }
};

// A folder link in the output's path that another program flips back and
// forth (a deploy script's "current") never splits a replacement between
// two folders: each puts its file in one of them and leaves nothing else.
TEST(FileReplacementTest, AFolderLinkFlippedMeanwhileNeverSplitsAReplacement) {
  TempDir dir;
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
  int failed = 0;
  for (int round = 0; round < 200; ++round) {
    for (const bool named : {false, true}) {
      NamedFileDisk named_disk;
      platform::RealDisk unnamed_disk;
      platform::Disk& disk = named ? static_cast<platform::Disk&>(named_disk) : unnamed_disk;
      FileReplacement replacement(disk, dir / "current/out");
      const std::string text = "round " + std::to_string(round);
      if (!(replacement.open() && replacement.write(text.data(), 1, text.size()) &&
            replacement.close() && replacement.commit())) {
        ++failed;
      }
    }
  }
  flipping = false;
  flipper.join();
  EXPECT_EQ(failed, 0);
  for (const char* folder : {"a", "b"}) {
    const Names names = dir.list(folder);
    EXPECT_TRUE(names.empty() || names == Names{"out"}) << folder << ": " << names.size();
  }
}

// A signal that ends the run in the middle of a write takes the temporary
// file with it and ends with the program's failure status.
TEST(FileReplacementDeathTest, ASignalDuringTheWriteRemovesTheTemporaryFile) {
  TempDir dir;
  dir.write("target", "old");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          platform::guard_run(7, stderr, "Out of memory\n");
          platform::RealDisk disk;
          FileReplacement replacement(disk, dir / "target");
          if (!replacement.open() || !replacement.write("partial", 1, 7)) std::_Exit(99);
          std::raise(signal_number);
          std::_Exit(98);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_EQ(dir.read("target"), "old");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
  }
}

// A disk that raises a signal in the middle of one step of a replacement.
class SignallingDisk : public platform::RealDisk {
 public:
  enum class Step { kCreate, kRename, kSyncFolder };
  SignallingDisk(Step step, int signal_number) : step_(step), signal_(signal_number) {}

  std::FILE* create_beside(int folder, const char* target, std::string* name) override {
    std::FILE* file = RealDisk::create_beside(folder, target, name);
    if (step_ == Step::kCreate) std::raise(signal_);
    return file;
  }
  int rename(int folder, const char* from, const char* to) override {
    const int result = RealDisk::rename(folder, from, to);
    if (step_ == Step::kRename) std::raise(signal_);
    return result;
  }
  int sync_folder(int folder, const char* host_folder) override {
    if (step_ == Step::kSyncFolder) std::raise(signal_);
    return RealDisk::sync_folder(folder, host_folder);
  }

 private:
  Step step_;
  int signal_;
};

// The failure status means that nothing changed: a signal while the new
// file is made takes it away with the run; one that comes while the new
// file takes its name waits for the folder sync, and then ends the run as
// the signal does, the new file in place.
TEST(FileReplacementDeathTest, TheWayASignalEndsTheRunTellsWhetherTheTargetChanged) {
  using Step = SignallingDisk::Step;
  for (const int signal_number : {SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                  SIGXCPU, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    for (const Step step : {Step::kCreate, Step::kRename, Step::kSyncFolder}) {
      SCOPED_TRACE(testing::Message()
                   << ::strsignal(signal_number) << " " << static_cast<int>(step));
      TempDir dir;
      dir.write("target", "old");
      const auto run = [&] {
        platform::guard_run(7, stderr, "Out of memory\n");
        SignallingDisk disk(step, signal_number);
        if (replace(disk, dir)) std::_Exit(0);
        std::_Exit(98);
      };
      if (step == Step::kCreate) {
        EXPECT_EXIT(run(), testing::ExitedWithCode(7), "");
        EXPECT_EQ(dir.read("target"), "old");
      } else {
        EXPECT_EXIT(run(), testing::KilledBySignal(signal_number), "");
        EXPECT_EQ(dir.read("target"), "new");
      }
      EXPECT_EQ(dir.list(), Names{"target"});
    }
  }
}

// A fault of the program's own still ends it as the fault does, once the
// temporary file is gone: it is not passed off as an ordinary failure.
TEST(FileReplacementDeathTest, AFaultOfTheProgramsOwnEndsItAsTheFaultDoes) {
  TempDir dir;
  dir.write("target", "old");
  const auto run = [&] {
    platform::guard_run(7, stderr, "Out of memory\n");
    SignallingDisk disk(SignallingDisk::Step::kCreate, SIGBUS);
    replace(disk, dir);
    std::_Exit(98);
  };
#if defined(__SANITIZE_ADDRESS__)
  // What the program would have done is the sanitizer's report.
  EXPECT_DEATH(run(), "BUS");
#else
  EXPECT_EXIT(run(), testing::KilledBySignal(SIGBUS), "");
#endif
  EXPECT_EQ(dir.list(), Names{"target"});
}

// A temporary file whose maker has ended (a run killed between its create
// and its rename) is removed by the next run in that folder; any other
// file, one of a live process among them, stays.
TEST(FileReplacementTest, ATemporaryFileOfARunThatEndedIsRemovedByTheNextRun) {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), live = std::to_string(::getpid());
  TempDir dir;
  dir.write("target", "old");
  const Names kept = {".cv-" + dead + "-abc",
                      ".cv-" + dead + "-abcdefg",
                      ".cv-" + live + "-abcdef",
                      ".cv-0-abcdef",
                      ".cv--abcdef",
                      ".cvabcdef",
                      ".cv-" + dead + "-ABCDEF",
                      "target"};
  for (const std::string& name : kept) {
    if (name != "target") dir.write(name, "kept");
  }
  dir.write(".cv-" + dead + "-abcdef", "left by a killed run");
  fs::create_symlink("target", dir / (".cv-" + dead + "-link00"));
  platform::RealDisk disk;
  ASSERT_TRUE(replace(disk, dir));
  Names expected = kept;
  expected.push_back(".cv-" + dead + "-link00");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.list(), expected);
  EXPECT_EQ(dir.read("target"), "new");
}

// A disk whose first rename brings a signal and whose second fails.
class SignalThenFailingRenameDisk : public FailingDisk {
 public:
  SignalThenFailingRenameDisk() { fail(DiskOperation::kRename, 2); }
  int rename(int folder, const char* from, const char* to) override {
    const int result = FailingDisk::rename(folder, from, to);
    if (calls(DiskOperation::kRename) == 1) std::raise(SIGTERM);
    return result;
  }
};

// Once the first of two files committed together has its new version in
// place, a signal that came meanwhile ends the run as the signal does,
// even though the second rename failed: the failure status would claim
// that nothing changed.
TEST(FileReplacementDeathTest, ASignalAfterTheFirstOfTwoRenamesEndsTheRunAsTheSignalDoes) {
  TempDir dir;
  dir.write("one", "old one");
  dir.write("two", "old two");
  const auto run = [&] {
    platform::guard_run(7, stderr, "Out of memory\n");
    SignalThenFailingRenameDisk disk;
    FileReplacement one(disk, dir / "one"), two(disk, dir / "two");
    FileReplacement::lock_together({&one, &two});
    if (!(one.open() && one.write("new one", 1, 7) && one.close())) std::_Exit(99);
    if (!(two.open() && two.write("new two", 1, 7) && two.close())) std::_Exit(99);
    FileReplacement::commit_together({&one, &two});
    std::_Exit(98);
  };
  EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(dir.read("one"), "new one");
  EXPECT_EQ(dir.read("two"), "old two");
  EXPECT_EQ(dir.list(), (Names{"one", "two"}));
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator reports such a request itself
TEST(FileReplacementDeathTest, RunningOutOfMemoryRemovesTheTemporaryFileAndSaysSo) {
  TempDir dir;
  EXPECT_EXIT(
      {
        platform::guard_run(7, stderr, "Out of memory\n");
        platform::RealDisk disk;
        FileReplacement replacement(disk, dir / "target");
        if (!replacement.open()) std::_Exit(99);
        std::vector<char> too_much(static_cast<std::size_t>(1) << 62);
        std::_Exit(98);
      },
      testing::ExitedWithCode(7), "^Out of memory\n$");
  EXPECT_TRUE(dir.list().empty());
}
#endif

}  // namespace
