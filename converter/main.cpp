// cfgconvp / cfgconv: builds Corvane.Prm and Mail.Sys from the mailer's text
// configuration. Arguments are ignored.
#include <cstdio>
#include <cstdlib>

#include "converter_driver.h"
#include "disk.h"
#include "run_guard.h"

extern char** environ;

int main() {
  // Out of memory is reported like any fatal error, on standard output.
  platform::guard_run(1, stdout, "\r\nOut of memory\n");
  // Warnings about the drive list come before every other line.
  platform::RealDisk disk(platform::read_drive_map(std::getenv("CORVANE_DRIVES"), stdout));
  return converter::run_converter(disk, environ, stdout, stderr);
}
