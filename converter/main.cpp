// cfgconvp / cfgconv: builds Corvane.Prm and Mail.Sys from the mailer's text
// configuration. Arguments are ignored, but for --help and --version.
#include <cstdio>

#include "command_line.h"
#include "converter_driver.h"
#include "disk.h"

extern char** environ;

int main(int argc, char** argv) {
  if (auto status = converter::answer_command_line(argc, argv, stdout)) return *status;
  platform::RealDisk disk;
  return converter::run_converter(disk, environ, stdout, stderr);
}
