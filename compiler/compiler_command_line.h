// The compiler's command line beyond its two file names: --help or
// --version as the only argument. Everything else goes to the compiler as it
// always did, so a wrong command line still gets the usage line and fails.
#pragma once

#include <cstdio>
#include <optional>

namespace compiler {

enum class Request { kCompile, kHelp, kVersion };

Request command_line_request(int argc, char** argv);

// Prints the usage text or the version line on `out` when the command line
// asks for one, and gives the exit status: 0, or the build's failure code
// when `out` could not be written. Nothing when the command line is for the
// compiler itself.
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out);

}  // namespace compiler
