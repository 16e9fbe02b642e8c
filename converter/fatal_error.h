// The converter's one way to stop on an error: the message goes to standard
// output framed by a line end before and after, and the run unwinds to
// run_converter, which ends it with a failure status. Nothing after the
// failing step happens.
#pragma once

#include <cstdio>
#include <string>

namespace converter {

// Carries nothing: the message is printed before the run unwinds.
struct FatalError {};

// `out` may be null where the stop is told otherwise (cvtool check).
[[noreturn]] void fatal_error(std::FILE* out, const std::string& message);

}  // namespace converter
