// cvtool merge --reference REFERENCE TRANSLATION [-o OUTPUT]: the
// translation brought up to its reference, on standard output or in OUTPUT
// (which may be the translation itself).
#pragma once

#include <cstdio>

#include "platform/disk.h"

namespace cvtool {

// `argv` holds the arguments after the word "merge". Returns the exit status.
int run_merge(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace cvtool
