// Failures of the file layer that a real run cannot provoke on demand.
#include "cvtool/cvtool_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::FailingDisk;

// The fixed parts of a language file with no entries: the smallest one.
std::string empty_language_file() {
  std::string bytes(8, '\0');
  bytes += std::string("\x00\x01", 2);
  bytes += std::string(2 + 1024 + 4, '\0');
  return bytes;
}

class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("in.lng", empty_language_file());
    dir.write("out.src", "previous source");
  }

  int run(platform::Disk& disk, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "cvtool");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return run_cvtool(disk, static_cast<int>(argv.size()), argv.data(), out.get(), err.get());
  }

  test_support::TempDir dir;
  CapturedStream out;
  CapturedStream err;
};

TEST_F(DriverTest, AFileThatCannotBeReadIsAFileError) {
  for (const char* verb : {"show", "decompile"}) {
    FailingDisk disk;
    disk.fail(DiskOperation::kRead, 1);
    EXPECT_EQ(run(disk, {verb, dir / "in.lng"}), 2);
  }
  FailingDisk disk;
  disk.fail(DiskOperation::kRead, 2);
  EXPECT_EQ(run(disk, {"diff", dir / "in.lng", dir / "in.lng"}), 2);
  const std::string line = "cvtool: " + (dir / "in.lng") + ": cannot be read\n";
  EXPECT_EQ(err.text(), line + line + line);
  EXPECT_EQ(out.text(), "");
}

// Whatever step of writing the source fails, the previous file stays as it
// was and nothing else is left in the folder.
TEST_F(DriverTest, ADecompiledSourceThatCannotBeWrittenLeavesThePreviousOne) {
  const std::string target = dir / "out.src";
  const struct {
    DiskOperation operation;
    int nth;  // the language file is opened and closed first
    std::string message;
  } cases[] = {
      {DiskOperation::kOpen, 2, "cannot be created"},
      {DiskOperation::kWrite, 1, "cannot be written"},
      {DiskOperation::kClose, 2, "cannot be written"},
      {DiskOperation::kSync, 1, "cannot be written"},
      {DiskOperation::kRename, 1, "cannot be written"},
  };
  for (const auto& c : cases) {
    FailingDisk disk;
    disk.fail(c.operation, c.nth);
    CapturedStream case_err;
    std::vector<std::string> arguments = {"cvtool", "decompile", dir / "in.lng", "-o", target};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    EXPECT_EQ(run_cvtool(disk, 5, argv.data(), out.get(), case_err.get()), 2);
    EXPECT_EQ(case_err.text(), "cvtool: " + target + ": " + c.message + "\n");
    EXPECT_EQ(dir.read("out.src"), "previous source");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.lng", "out.src"}));
  }
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace cvtool
