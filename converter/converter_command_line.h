// The converter's command line. It converts whatever it is given, since batch
// files may pass anything; only the exact arguments --help and --version ask
// for something else, and the first of them decides.
#pragma once

#include <cstdio>
#include <optional>

namespace converter {

enum class Request { kConvert, kHelp, kVersion };

Request command_line_request(int argc, char** argv);

// Prints the usage text or the version line on `out` when the command line
// asks for one, and gives the exit status: 0, or 1 when `out` could not be
// written. Nothing when the command line asks for a conversion.
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out);

}  // namespace converter
