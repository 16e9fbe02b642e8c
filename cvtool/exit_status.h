// cvtool's exit statuses, and the one way it reports a wrong command line.
#pragma once

#include <cstdio>
#include <string>

namespace cvtool {

enum ExitStatus : int {
  kAllWell = 0,
  kFoundSomething = 1,    // a difference, a finding, a file no source gives
  kUsageOrFileError = 2,  // a wrong command line, a file that cannot be read or fits no layout
};

// Prints "cvtool: <problem>" and a hint at --help; returns kUsageOrFileError.
int usage_error(std::FILE* err, const std::string& problem);

}  // namespace cvtool
