#include "file_replacement.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "failing_disk.h"
#include "run_guard.h"
#include "temp_dir.h"

namespace {

using platform::FileReplacement;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::TempDir;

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
  for (const auto operation : {DiskOperation::kOpen, DiskOperation::kWrite, DiskOperation::kSync,
                               DiskOperation::kClose, DiskOperation::kRename}) {
    TempDir dir;
    dir.write("target", "old content");
    FailingDisk disk;
    disk.fail(operation, 1);
    EXPECT_FALSE(replace(disk, dir));
    EXPECT_EQ(dir.read("target"), "old content");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"target"});
  }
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
