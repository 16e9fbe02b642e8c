#include "compiler_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "captured_stream.h"
#include "failing_disk.h"
#include "failing_memory.h"
#include "temp_dir.h"

namespace compiler {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::TempDir;

const std::string kBanner = std::string("Corvane Language File Compiler Version 2.50\n") +
                            "Made by the Corvane developers (" + build_settings::kBuildName +
                            " build)\n\n";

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
    EXPECT_EQ(run.exit_code, build_settings::kFailureExitCode);
    EXPECT_EQ(run.err.rfind(kBanner + "Unable to allocate ", 0), 0u) << run.err;
    EXPECT_EQ(disk.calls(DiskOperation::kOpen) + disk.calls(DiskOperation::kStat), 0);
    EXPECT_FALSE(dir.exists("out.lng"));
  }
}

TEST(CompilerDriverTest, AFailedWriteEndsWithTheFailureCodeAndKeepsThePreviousFile) {
  TempDir dir;
  dir.write("lang.src", "L1\nLx\n");
  dir.write("out.lng", "previous file");
  FailingDisk disk;
  disk.fail(DiskOperation::kWrite, 1);
  HeapMemory memory;
  const DriverRun run = compile(disk, memory, {dir / "lang.src", dir / "out.lng"});
  EXPECT_EQ(run.exit_code, build_settings::kFailureExitCode);
  EXPECT_EQ(run.err, kBanner + "Unable to language file header\n");
  EXPECT_EQ(dir.read("out.lng"), "previous file");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"lang.src", "out.lng"}));
}

TEST(CompilerDriverTest, AFailedReadWritesNothing) {
  TempDir dir;
  dir.write("lang.src", "L1\nLx\n");
  FailingDisk disk;
  disk.fail(DiskOperation::kRead, 1);
  HeapMemory memory;
  const DriverRun run = compile(disk, memory, {dir / "lang.src", dir / "out.lng"});
  EXPECT_EQ(run.exit_code, build_settings::kFailureExitCode);
  EXPECT_EQ(run.err, kBanner + "Error reading input file " + (dir / "lang.src") + "\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"lang.src"});
}

}  // namespace
}  // namespace compiler
