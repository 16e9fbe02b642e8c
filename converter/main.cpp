// cfgconvp / cfgconv: builds Corvane.Prm and Mail.Sys from the mailer's text
// configuration. Arguments are ignored.
#include <cstdio>

#include "converter_driver.h"
#include "disk.h"

extern char** environ;

int main() {
  platform::RealDisk disk;
  return converter::run_converter(disk, environ, stdout, stderr);
}
