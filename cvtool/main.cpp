#include <cstdio>

#include "cvtool_driver.h"
#include "disk.h"

int main(int argc, char** argv) {
  platform::RealDisk disk;
  return cvtool::run_cvtool(disk, argc, argv, stdout, stderr);
}
