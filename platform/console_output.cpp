#include "platform/console_output.h"

#include "version.h"

namespace platform {

void print_version_line(std::FILE* out, const char* program, const char* build_name) {
  std::fprintf(out, "%s %s (%s layout)\n", program, build_version::kVersion, build_name);
}

bool all_written(std::FILE* stream) { return std::fflush(stream) == 0 && !std::ferror(stream); }

}  // namespace platform
