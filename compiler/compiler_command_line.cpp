/*
 * Answers a command line that asks only for the usage text or the version line.
 * command_line_request classifies the arguments; answer_command_line prints what was asked for and
 * turns the state of the stream into an exit status. Both texts take the program's name from the
 * build, not from argv[0].
 */
#include "compiler/compiler_command_line.h"

#include <cstring>

#include "build_settings.h"
#include "platform/console_output.h"

namespace compiler {

namespace {

// Set by the build for each variant (build/variants.cmake), so the text names
// the program that was installed, whatever it was started as.
constexpr char kProgramName[] = CORVANE_PROGRAM_NAME;

void print_help(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s SOURCE OUTPUT\n"
               "       %s --help | --version\n"
               "\n"
               "Compiles the language source file SOURCE into the compiled language file\n"
               "OUTPUT. Source lines behind ?%s belong to this build.\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n"
               "\n"
               "Exit status: 0 when OUTPUT was written, %d on any failure.\n"
               "See %s(1) and corvane-language(5).\n",
               kProgramName, kProgramName, build_settings::kThisBuild.platform_name,
               build_settings::kThisBuild.failure_exit_code, kProgramName);
}

}  // namespace

// argv[1] is read only when argc is 2. The match is exact, so "--Help", or "--help" with a second
// argument, counts as a compilation.
Request command_line_request(int argc, char** argv) {
  if (argc != 2) return Request::kCompile;
  if (std::strcmp(argv[1], "--help") == 0) return Request::kHelp;
  if (std::strcmp(argv[1], "--version") == 0) return Request::kVersion;
  return Request::kCompile;
}

std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out) {
  switch (command_line_request(argc, argv)) {
    case Request::kCompile: return std::nullopt;
    case Request::kHelp: print_help(out); break;
    case Request::kVersion:
      platform::print_version_line(out, kProgramName, build_settings::kThisBuild.build_name);
      break;
  }
  // The results of the prints above are not looked at, so a failed write shows only here. A
  // compilation has already returned nullopt, which is not the same as status 0.
  return platform::all_written(out) ? 0 : build_settings::kThisBuild.failure_exit_code;
}

}  // namespace compiler
