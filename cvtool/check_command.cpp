#include "check_command.h"

int run_check(int, char**, std::FILE*, std::FILE* err) {
  std::fputs("cvtool: check: not available\n", err);
  return 2;
}
