/*
 * Decides from the arguments whether the program converts or only answers with its usage text or
 * version line. command_line_request classifies the arguments; answer_command_line prints the
 * answer and turns the outcome of the writing into an exit status, or leaves the run to its
 * caller.
 */
#include "converter/converter_command_line.h"

#include <cstring>

#include "build_settings.h"
#include "converter/fatal_error.h"
#include "platform/console_output.h"

namespace converter {

namespace {

// Set by the build for each variant (build/variants.cmake), so the text names
// the program that was installed, whatever it was started as.
constexpr char kProgramName[] = CORVANE_PROGRAM_NAME;

// The failure status shown is kFailureExitCode, the constant that answer_command_line returns, so
// the text follows when the value changes.
void print_help(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [--help | --version]\n"
               "\n"
               "Builds Corvane.Prm and Mail.Sys in the %s layout from Corvane.Evt,\n"
               "Corvane.Cfg and the files they include. The files are in the current folder,\n"
               "or in the folder named by CORVANE when Corvane.Cfg is not in the current\n"
               "folder. Other arguments are ignored.\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n"
               "\n"
               "Exit status: 0 after a complete run, %d after an error.\n"
               "See %s(1) and corvane-config(5).\n",
               kProgramName, build_settings::kThisBuild.build_name, kFailureExitCode, kProgramName);
}

}  // namespace

Request command_line_request(int argc, char** argv) {
  // argv[0] is the program's name and is skipped. With "/y --version --help" the scan stops at
  // --version.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Request::kHelp;
    if (std::strcmp(argv[i], "--version") == 0) return Request::kVersion;
  }
  return Request::kConvert;
}

std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out) {
  switch (command_line_request(argc, argv)) {
    // Returns before out is written to or its state is examined.
    case Request::kConvert: return std::nullopt;
    case Request::kHelp: print_help(out); break;
    case Request::kVersion:
      platform::print_version_line(out, kProgramName, build_settings::kThisBuild.build_name);
      break;
  }
  // An answer that did not reach out gives the failure status, although the request itself was
  // understood.
  return platform::all_written(out) ? 0 : kFailureExitCode;
}

}  // namespace converter
