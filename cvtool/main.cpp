#include <cstdio>

#include "cvtool/cvtool_driver.h"
#include "cvtool/exit_status.h"
#include "platform/disk.h"
#include "platform/run_guard.h"

int main(int argc, char** argv) {
  // An interrupted decompile leaves the previous source as it was.
  platform::guard_run(cvtool::kUsageOrFileError, stderr, "cvtool: out of memory\n");
  // One drive map for the whole run, so its mistakes are named once.
  platform::RealDisk disk(platform::host_drive_map(stderr));
  return cvtool::run_cvtool(disk, argc, argv, stdout, stderr);
}
