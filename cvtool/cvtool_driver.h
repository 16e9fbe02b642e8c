// cvtool's command line: the verb and its arguments, --help and --version.
#pragma once

#include <cstdio>

#include "disk.h"

namespace cvtool {

int run_cvtool(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace cvtool
