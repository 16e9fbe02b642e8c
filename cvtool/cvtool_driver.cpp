/*
 * Picks the code for the verb in argv[1], runs it, and then makes sure its output was really
 * written. run_verb answers the help and version requests itself and hands other verbs the
 * arguments that follow the verb. Its status passes through checked_output, which can only turn it
 * into the file-error status.
 */
#include "cvtool/cvtool_driver.h"

#include <optional>
#include <string>

#include "cvtool/check/check_command.h"
#include "cvtool/check/merge_command.h"
#include "cvtool/command_line.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/inspect/decompile_command.h"
#include "cvtool/inspect/diff_command.h"
#include "cvtool/inspect/show_command.h"
#include "version.h"

extern char** environ;

namespace cvtool {

namespace {

int run_verb(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  // Also guards the read of argv[1] and keeps `rest` from going negative.
  if (argc < 2) return usage_error(err, "no verb given");
  const std::string verb = argv[1];
  const int rest = argc - 2;
  char** arguments = argv + 2;
  // Requests are tested before the verbs, and arguments after them are ignored.
  if (verb == kHelpRequest || verb == "-h") {
    std::fputs(help_text().c_str(), out);
    return kAllWell;
  }
  if (verb == kVersionRequest) {
    std::fprintf(out, "cvtool %s (reads both layouts)\n", build_version::kVersion);
    return kAllWell;
  }
  if (const std::optional<Verb> known = verb_named(verb)) {
    switch (*known) {
      case Verb::kShow: return run_show(disk, rest, arguments, out, err);
      case Verb::kDiff: return run_diff(disk, rest, arguments, out, err);
      case Verb::kDecompile: return run_decompile(disk, rest, arguments, out, err);
      case Verb::kCheck: {
        // The check compares and shows records through the field lists of
        // the verbs that look into files.
        const RecordInspection inspection{&difference_names, &show_bytes};
        return run_check(rest, arguments, disk, environ, inspection, out, err);
      }
      case Verb::kMerge: return run_merge(disk, rest, arguments, out, err);
    }
  }
  // Reached only when verb_named finds nothing, since each case above returns.
  return unknown_verb_error(err, verb);
}

// A status that says all was shown would be wrong when it was not.
int checked_output(int status, std::FILE* out, std::FILE* err) {
  // Output may still sit in the buffer, so the flush brings out a late failure, while ferror
  // remembers an earlier one.
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    print_error(out, err, "standard output cannot be written");
    status = kUsageOrFileError;
  }
  // Flushed second, so that the message just printed is covered too. A failure here can be told
  // only through the status.
  if (std::fflush(err) != 0 || std::ferror(err) != 0) status = kUsageOrFileError;
  return status;
}

}  // namespace

int run_cvtool(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  return checked_output(run_verb(disk, argc, argv, out, err), out, err);
}

}  // namespace cvtool
