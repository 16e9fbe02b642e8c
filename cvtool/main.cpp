#include <cstdio>

#include "cvtool/cvtool_driver.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "platform/console_output.h"
#include "platform/disk.h"
#include "platform/run_guard.h"

int main(int argc, char** argv) {
  // A check may print a finding for every line of a configuration. Messages
  // on standard error flush this first (error_output.h), so they keep their
  // place among the findings in a log of both streams.
  static char output_buffer[64 * 1024];
  platform::buffer_unless_terminal(stdout, output_buffer, sizeof output_buffer);
  // An interrupted decompile leaves the previous source as it was.
  platform::guard_run(cvtool::kUsageOrFileError, stderr, "cvtool: out of memory\n");
  // One drive map for the whole run, so its mistakes are named once.
  platform::RealDisk disk(platform::host_drive_map(stderr, cvtool::kMessagePrefix));
  return cvtool::run_cvtool(disk, argc, argv, stdout, stderr);
}
