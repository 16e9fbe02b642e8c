// cvtool check with its file system and environment given, for tests.
#pragma once

#include <cstdio>

#include "disk.h"

namespace cvtool {

// As run_check; `environment` (null-terminated) is where CORVANE is looked up.
int run_check(int argc, char** argv, platform::Disk& disk, char** environment, std::FILE* out,
              std::FILE* err);

}  // namespace cvtool
