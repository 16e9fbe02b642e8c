#include "cvtool/error_output.h"

namespace cvtool {

namespace {

// A null stream would make fflush flush every stream of the process.
void flush_output(std::FILE* out) {
  if (out != nullptr) std::fflush(out);
}

}  // namespace

void print_error(std::FILE* out, std::FILE* err, std::string_view problem) {
  flush_output(out);
  std::fprintf(err, "cvtool: %.*s\n", static_cast<int>(problem.size()), problem.data());
}

void print_error(std::FILE* out, std::FILE* err, std::string_view subject,
                 std::string_view problem) {
  flush_output(out);
  std::fprintf(err, "cvtool: %.*s: %.*s\n", static_cast<int>(subject.size()), subject.data(),
               static_cast<int>(problem.size()), problem.data());
}

}  // namespace cvtool
