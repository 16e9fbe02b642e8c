// cvtool's command line: the verb and its arguments, --help and --version.
#pragma once

#include <cstdio>

#include "platform/disk.h"

namespace cvtool {

// Names of every verb go through `disk`. A run whose lines did not all reach
// `out` and `err` fails with the file-error status, whatever it found.
int run_cvtool(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace cvtool
