#include "cvtool/cvtool_driver.h"

#include <cstring>
#include <string>

#include "cvtool/check/check_command.h"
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

constexpr char kHelp[] =
    "\n"
    "Looks into the files of the Corvane utilities, in the 32-bit and the 16-bit\n"
    "layout alike.\n"
    "\n"
    "  show       every field of Corvane.Prm, Mail.Sys or a compiled language\n"
    "             file, with its offset and its meaning; --json for scripts\n"
    "  diff       the fields that differ between two files of one kind and layout;\n"
    "             --json for scripts\n"
    "  decompile  the language source of a compiled language file, on standard\n"
    "             output or in SOURCE; both compilers turn it back into the\n"
    "             same bytes\n"
    "  check      every line of a configuration or a language source that the\n"
    "             programs would take differently from what was meant, and what\n"
    "             the converter would lack to finish; --all also names every\n"
    "             line the converter passes over; with --reference, every\n"
    "             message of a translation whose printf directives, line end or\n"
    "             number differ from the reference's\n"
    "\n"
    "Exit status: 0 all well, 1 something found (a difference, a finding, a file\n"
    "no source gives), 2 a wrong command line or a file that cannot be read or\n"
    "fits no layout.\n";

int run_verb(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc < 2) return usage_error(err, "no verb given");
  const std::string verb = argv[1];
  const int rest = argc - 2;
  char** arguments = argv + 2;
  if (verb == "--help" || verb == "-h") {
    std::fprintf(out, "%s%s", kUsage, kHelp);
    return kAllWell;
  }
  if (verb == "--version") {
    std::fprintf(out, "cvtool %s (reads both layouts)\n", build_version::kVersion);
    return kAllWell;
  }
  if (verb == "show") return run_show(disk, rest, arguments, out, err);
  if (verb == "diff") return run_diff(disk, rest, arguments, out, err);
  if (verb == "decompile") return run_decompile(disk, rest, arguments, out, err);
  if (verb == "check") return run_check(rest, arguments, disk, environ, out, err);
  return usage_error(err, "unknown verb " + verb);
}

// A status that says all was shown would be wrong when it was not.
int checked_output(int status, std::FILE* out, std::FILE* err) {
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    print_error(out, err, "standard output cannot be written");
    status = kUsageOrFileError;
  }
  if (std::fflush(err) != 0 || std::ferror(err) != 0) status = kUsageOrFileError;
  return status;
}

}  // namespace

int run_cvtool(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  return checked_output(run_verb(disk, argc, argv, out, err), out, err);
}

}  // namespace cvtool
