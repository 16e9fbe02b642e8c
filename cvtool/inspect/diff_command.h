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

// Each difference between two files of one kind and layout in a few words,
// in the order of the difference lines: a field's name ("second_node"), or
// a change of the address list as its line tells it ("address 2:280/3.0
// added at entry 2"); none when the files are not of one kind and layout.
std::vector<std::string> difference_names(std::string_view a_bytes, std::string_view b_bytes);

}  // namespace cvtool
