#include "file_replacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_disk.h"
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
  for (const auto operation : {DiskOperation::kOpen, DiskOperation::kWrite, DiskOperation::kClose,
                               DiskOperation::kRename}) {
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

}  // namespace
