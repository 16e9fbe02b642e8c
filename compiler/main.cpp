/*
 * Sets up the run guard, answers a command line that needs no build, and otherwise runs the
 * compiler on the real disk, its result becoming the exit status.
 */
#include <cstdio>
#include <cstdlib>

#include "build_settings.h"
#include "compiler/compiler_command_line.h"
#include "compiler/compiler_driver.h"
#include "platform/disk.h"
#include "platform/run_guard.h"

int main(int argc, char** argv) {
  platform::guard_run(build_settings::kThisBuild.failure_exit_code, stderr, "Out of memory\n");
  // --help and --version touch nothing, the drive list included.
  if (auto status = compiler::answer_command_line(argc, argv, stdout)) return *status;
  platform::RealDisk disk(platform::host_drive_map(stderr));
  return compiler::run_compiler(disk, argc, argv, stderr);
}
