// cvtool decompile LANGFILE [-o SOURCE]: the language source of a compiled
// language file, on standard output or in SOURCE.
#pragma once

#include <cstdio>

#include "platform/disk.h"

namespace cvtool {

// `argv` holds the arguments after the word "decompile". Returns the exit status.
int run_decompile(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace cvtool
