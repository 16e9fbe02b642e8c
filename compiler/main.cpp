#include <cstdio>

#include "compiler_driver.h"
#include "disk.h"

int main(int argc, char** argv) {
  platform::RealDisk disk;
  return compiler::run_compiler(disk, argc, argv, stderr);
}
