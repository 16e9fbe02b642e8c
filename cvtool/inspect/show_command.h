// cvtool show [--json] FILE...: every field of each file with its offset and
// its meaning.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace cvtool {

// `argv` holds the arguments after the word "show". Returns the exit status.
int run_show(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

// The text form of `show` for `bytes`, headed by `name`; nothing when the
// bytes are of no kind that cvtool knows.
void show_bytes(const std::string& name, std::string_view bytes, std::FILE* out);

}  // namespace cvtool
