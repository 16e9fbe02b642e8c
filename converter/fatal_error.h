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

// The exit status of every failed run, in both builds.
inline constexpr int kFailureExitCode = 1;

// The stops that cvtool check foretells, in the converter's own words: a
// record that lacks what a Netmail session needs, and a configuration file
// that is there but cannot be opened or read to its end.
inline constexpr char kIncompleteRecordMessage[] =
    "Not enough information to establish Netmail session";
std::string unable_to_read_message(const std::string& path);

// `out` may be null where the stop is told otherwise (cvtool check).
[[noreturn]] void fatal_error(std::FILE* out, const std::string& message);

}  // namespace converter
