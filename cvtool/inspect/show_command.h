// cvtool show [--json] FILE...: every field of each file with its offset and
// its meaning.
#pragma once

#include <cstdio>

#include "platform/disk.h"

namespace cvtool {

// `argv` holds the arguments after the word "show". Returns the exit status.
int run_show(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace cvtool
