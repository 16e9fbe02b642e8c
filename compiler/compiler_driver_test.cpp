#include "compiler/compiler_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/failing_memory.h"
#include "tests/support/temp_dir.h"

namespace compiler {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::TempDir;

const std::string kBanner = std::string("Corvane Language File Compiler Version 2.50\n") +
                            "Made by the Corvane developers (" +
                            build_settings::kThisBuild.build_name + " build)\n\n";

struct DriverRun {
  int exit_code;
  std::string err;
};

DriverRun compile(platform::Disk& disk, TableMemory& memory, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "langcomp");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CapturedStream err;
  const int exit_code =
      run_compiler(disk, memory, static_cast<int>(arguments.size()), argv.data(), err.get());
  return {exit_code, err.text()};
}

TEST(CompilerDriverTest, EveryTableThatCannotBeMadeStopsTheRunBeforeAnyFileIsTouched) {
  for (int failing = 1; failing <= 7; ++failing) {
    TempDir dir;
    dir.write("lang.src", "L1\nLx\n");
    FailingDisk disk;
    FailingMemory memory(failing);
    const DriverRun run = compile(disk, memory, {dir / "lang.src", dir / "out.lng"});
    EXPECT_EQ(run.exit_code, build_settings::kThisBuild.failure_exit_code);
    EXPECT_EQ(run.err.rfind(kBanner + "Unable to allocate ", 0), 0u) << run.err;
    EXPECT_EQ(disk.calls(DiskOperation::kOpen) + disk.calls(DiskOperation::kStat), 0);
    EXPECT_FALSE(dir.exists("out.lng"));
  }
}

// The first read of the source or the first write of the new file fails:
// the run names the step, ends with the failure code and leaves the
// previous file as the only output.
TEST(CompilerDriverTest, AFailedReadOrWriteEndsWithTheFailureCodeAndKeepsThePreviousFile) {
  const struct {
    DiskOperation failing;
    std::string message;  // after the banner; {source} stands for the source's path
  } cases[] = {
      {DiskOperation::kRead, "Error reading input file {source}\n"},
      {DiskOperation::kWrite, "Unable to language file header\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    dir.write("lang.src", "L1\nLx\n");
    dir.write("out.lng", "previous file");
    FailingDisk disk;
    disk.fail(c.failing, 1);
    HeapMemory memory;
    const DriverRun run = compile(disk, memory, {dir / "lang.src", dir / "out.lng"});
    EXPECT_EQ(run.exit_code, build_settings::kThisBuild.failure_exit_code);
    std::string message = c.message;
    if (const std::size_t at = message.find("{source}"); at != std::string::npos) {
      message.replace(at, 8, dir / "lang.src");
    }
    EXPECT_EQ(run.err, kBanner + message);
    EXPECT_EQ(dir.read("out.lng"), "previous file");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"lang.src", "out.lng"}));
  }
}

// Every call into the file layer fails in turn, one per run. A run either
// fails with the failure code, leaving the previous file as it was, or (where
// the failing call's result does not matter, such as closing the source)
// succeeds with the complete file; it never leaves a temporary file.
TEST(CompilerDriverTest, EveryFailingFileCallEitherFailsCleanlyOrDoesNoHarm) {
  const std::string source = "L2\nLHi\nLYes\nT1 2\nU3 4\nP-1 Any\nP7 Seven\nA0041 x\n";
  TempDir reference;
  reference.write("lang.src", source);
  FailingDisk counting;
  HeapMemory memory;
  ASSERT_EQ(compile(counting, memory, {reference / "lang.src", reference / "out.lng"}).exit_code,
            0);
  const std::string complete = reference.read("out.lng");

  for (const DiskOperation operation :
       {DiskOperation::kOpen, DiskOperation::kRead, DiskOperation::kWrite, DiskOperation::kTell,
        DiskOperation::kClose, DiskOperation::kRename, DiskOperation::kStat}) {
    const int calls = counting.calls(operation);
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(operation)) + ", call " +
                   std::to_string(nth));
      TempDir dir;
      dir.write("lang.src", source);
      dir.write("out.lng", "previous file");
      FailingDisk disk;
      disk.fail(operation, nth);
      const DriverRun run = compile(disk, memory, {dir / "lang.src", dir / "out.lng"});
      if (run.exit_code == 0) {
        EXPECT_EQ(dir.read("out.lng"), complete);
      } else {
        EXPECT_EQ(run.exit_code, build_settings::kThisBuild.failure_exit_code);
        EXPECT_EQ(dir.read("out.lng"), "previous file");
      }
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"lang.src", "out.lng"}));
      // Only a failure whose result is ignored may let the run succeed.
      const bool harmless =
          (operation == DiskOperation::kClose && nth == 1) || operation == DiskOperation::kStat;
      EXPECT_EQ(run.exit_code == 0, harmless) << run.err;
    }
  }
}

}  // namespace
}  // namespace compiler
