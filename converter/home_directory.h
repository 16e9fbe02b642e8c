// Where the converter's files live: the home directory that CORVANE names,
// used only when Corvane.Cfg is not in the current directory. Apart from any
// build; the build says whether the variable's name is found in any case.
#pragma once

#include <optional>
#include <string>

#include "platform/disk.h"

namespace converter {

// The value of the environment variable `name` in the null-terminated
// `environment`, the name's letter case ignored when `ignore_case` is set;
// the first matching entry wins.
std::optional<std::string> find_environment(char** environment, const char* name, bool ignore_case);

// The home directory: CORVANE, normalised to end in a separator, but only
// when it is set and Corvane.Cfg is not in the current directory.
std::optional<std::string> settle_home_directory(platform::Disk& disk, char** environment,
                                                 bool name_ignores_case);

}  // namespace converter
