// cfgconvp / cfgconv: builds Corvane.Prm and Mail.Sys from the mailer's text
// configuration. Arguments are ignored, but for --help and --version.
#include <cstdio>
#include <cstdlib>

#include "converter/converter_command_line.h"
#include "converter/converter_driver.h"
#include "converter/fatal_error.h"
#include "platform/console_output.h"
#include "platform/disk.h"
#include "platform/run_guard.h"

extern char** environ;

int main(int argc, char** argv) {
  // A configuration may ask for a line of output per line it holds.
  static char output_buffer[64 * 1024];
  platform::buffer_unless_terminal(stdout, output_buffer, sizeof output_buffer);
  // Out of memory is reported like any fatal error, on standard output.
  platform::guard_run(converter::kFailureExitCode, stdout, "\r\nOut of memory\n");
  // --help and --version touch nothing, the drive list included.
  if (auto status = converter::answer_command_line(argc, argv, stdout)) return *status;
  // Warnings about the drive list come before every other line.
  platform::RealDisk disk(platform::host_drive_map(stdout));
  return converter::run_converter(disk, environ, stdout, stderr);
}
