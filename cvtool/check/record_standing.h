// How the Corvane.Prm and Mail.Sys on the disk stand to the records the
// converter would write now, and those records as --print shows them. The
// records are built from the run's values by the converter's own encoders,
// in the layout of the build checked.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build/build_variants.h"
#include "cvtool/check/config_check.h"
#include "cvtool/check/findings.h"
#include "cvtool/check/verdict_output.h"
#include "platform/disk.h"

namespace cvtool {

// What the check needs of the records' field lists, which belong to the
// verbs that look into files: the driver hands them over.
struct RecordInspection {
  // Each difference that turns record `a` into record `b` (of one kind and
  // layout) in a few words, as `cvtool diff a b` tells it: a text reference
  // compared only as present or absent.
  std::vector<std::string> (*differences)(std::string_view a, std::string_view b);
  // Prints `bytes`, a record, as `cvtool show` shows it, headed by `name`.
  void (*show)(const std::string& name, std::string_view bytes, std::FILE* out);
};

// One line for each of Corvane.Prm and Mail.Sys in `home` (the current
// folder when none), where the converter writes them: a finding when the
// file is out of date, of the other build's layout, of neither layout or
// unreadable; a verdict line when it is up to date or missing.
void report_record_standing(platform::Disk& disk, const std::optional<std::string>& home,
                            const ConfigCheck::RecordsWritten& records,
                            const build_variants::BuildVariant& build,
                            const RecordInspection& inspection, Findings& findings,
                            const VerdictOutput& verdict);

// The two records as `cvtool show` shows them, then the folder on this host
// that each of the Hold, NetFile and NetMail texts names.
void print_records(platform::Disk& disk, const std::optional<std::string>& home,
                   const ConfigCheck::RecordsWritten& records,
                   const build_variants::BuildVariant& build, const RecordInspection& inspection,
                   std::FILE* out);

}  // namespace cvtool
