/*
 * Both forms flush `out`, escape the terminal controls in the text they are given, then write it
 * to `err` behind the shared prefix.
 */
#include "cvtool/error_output.h"

#include <string>

#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// A null stream would make fflush flush every stream of the process.
void flush_output(std::FILE* out) {
  if (out != nullptr) std::fflush(out);
}

}  // namespace

void print_error(std::FILE* out, std::FILE* err, std::string_view problem) {
  flush_output(out);
  // A string_view need not end in a zero byte, as %s requires; this string does, and it outlives
  // the fprintf call.
  const std::string shown = platform::escape_terminal_controls(problem);
  std::fprintf(err, "%s%s\n", kMessagePrefix, shown.c_str());
}

void print_error(std::FILE* out, std::FILE* err, std::string_view subject,
                 std::string_view problem) {
  flush_output(out);
  const std::string shown_subject = platform::escape_terminal_controls(subject);
  const std::string shown_problem = platform::escape_terminal_controls(problem);
  std::fprintf(err, "%s%s: %s\n", kMessagePrefix, shown_subject.c_str(), shown_problem.c_str());
}

}  // namespace cvtool
