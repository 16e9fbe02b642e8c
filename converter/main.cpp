// cfgconvp / cfgconv: builds Corvane.Prm and Mail.Sys from the mailer's text
// configuration. Arguments are ignored.
#include <cstdio>

#include "converter_driver.h"
#include "disk.h"
#include "run_guard.h"

extern char** environ;

int main() {
  // Out of memory is reported like any fatal error, on standard output.
  platform::guard_run(1, stdout, "\r\nOut of memory\n");
  platform::RealDisk disk;
  return converter::run_converter(disk, environ, stdout, stderr);
}
