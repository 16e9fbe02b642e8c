// cvtool check: every line of a configuration or a language source that the
// programs pass over or take differently from what its author most likely
// meant, and the converter's verdict on the configuration.
#pragma once

#include <cstdio>

#include "cvtool/check/record_standing.h"
#include "platform/disk.h"

namespace cvtool {

// argv = the arguments after the word "check"; `environment`
// (null-terminated) is where CORVANE is looked up; `inspection` compares and
// shows the records the converter would write. Returns the exit status
// (0 nothing found, or nothing below --fail-on's severity, by default a
// warning; 1 findings; 2 usage or file error).
int run_check(int argc, char** argv, platform::Disk& disk, char** environment,
              const RecordInspection& inspection, std::FILE* out, std::FILE* err);

}  // namespace cvtool
