#include <cstdio>

#include "command_line.h"
#include "compiler_driver.h"
#include "disk.h"

int main(int argc, char** argv) {
  if (auto status = compiler::answer_command_line(argc, argv, stdout)) return *status;
  platform::RealDisk disk;
  return compiler::run_compiler(disk, argc, argv, stderr);
}
