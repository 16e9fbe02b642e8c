// cvtool's exit statuses, the same for every verb.
#pragma once

namespace cvtool {

enum ExitStatus : int {
  kAllWell = 0,
  kFoundSomething = 1,    // a difference, a finding, a file no source gives
  kUsageOrFileError = 2,  // a wrong command line, a file that cannot be read or fits no layout
};

}  // namespace cvtool
