// The converter's main sequence: banner, home directory, both configuration
// files, summary, Corvane.Prm, Mail.Sys. Everything one run needs is owned by
// that run, so runs in the same process are independent.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "converter/control_record.h"
#include "converter/home_directory.h"
#include "platform/disk.h"

namespace converter {

// The home directory as this build finds it (see home_directory.h).
std::optional<std::string> settle_home_directory(platform::Disk& disk, char** environment);

// The summary lines and the empty line behind them.
void print_summary(std::FILE* out, const ControlRecord& record);

// Runs the converter once. The banner goes to `err`, every other line to
// `out`. Returns the exit status: 0 after a complete run, 1 after a fatal
// error or when `out` or `err` could not be written.
int run_converter(platform::Disk& disk, char** environment, std::FILE* out, std::FILE* err);

}  // namespace converter
