// cvtool diff A B: the fields that differ between two files of one kind and
// layout, one line each in the form of `show`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cvtool/inspect/file_kind.h"
#include "platform/disk.h"

namespace cvtool {

// `argv` holds the arguments after the word "diff". Returns the exit status.
int run_diff(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err);

// The difference lines of two files of the same kind and layout; empty when
// they are the same byte for byte.
std::string difference_lines(const RecognisedFile& a, std::string_view a_bytes,
                             const RecognisedFile& b, std::string_view b_bytes);

// The names of the fields in which two files of one kind and layout
// differ, as the difference lines name them; none when the files are not of
// one kind and layout.
std::vector<std::string> differing_field_names(std::string_view a_bytes, std::string_view b_bytes);

}  // namespace cvtool
