#include "cvtool/error_output.h"

namespace cvtool {

void print_error(std::FILE* err, std::string_view problem) {
  std::fflush(stdout);
  std::fprintf(err, "cvtool: %.*s\n", static_cast<int>(problem.size()), problem.data());
}

void print_error(std::FILE* err, std::string_view subject, std::string_view problem) {
  std::fflush(stdout);
  std::fprintf(err, "cvtool: %.*s: %.*s\n", static_cast<int>(subject.size()), subject.data(),
               static_cast<int>(problem.size()), problem.data());
}

}  // namespace cvtool
