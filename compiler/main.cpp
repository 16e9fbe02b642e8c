#include <cstdio>
#include <cstdlib>

#include "build_settings.h"
#include "compiler_driver.h"
#include "disk.h"
#include "run_guard.h"

int main(int argc, char** argv) {
  platform::guard_run(build_settings::kFailureExitCode, stderr, "Out of memory\n");
  platform::RealDisk disk(platform::read_drive_map(std::getenv("CORVANE_DRIVES"), stderr));
  return compiler::run_compiler(disk, argc, argv, stderr);
}
