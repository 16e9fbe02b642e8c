// Where decompile and merge put the source they make: on standard output, or
// through the one replacement routine into the file that -o names.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace cvtool {

// Writes `text` to `out` when `output` is nothing, else replaces the file
// `output` names with it, never the file `kept_apart` names (an input of
// the run). Returns the exit status: kAllWell, or kUsageOrFileError after
// the problem went to `err`.
int write_source(platform::Disk& disk, const std::optional<std::string>& output,
                 std::string_view text, const std::string& kept_apart, std::FILE* out,
                 std::FILE* err);

}  // namespace cvtool
