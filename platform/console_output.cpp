/*
 * Prints the version line, picks the buffering of an output stream by whether it is a terminal,
 * and tells at the end whether the output got through.
 */
#include "platform/console_output.h"

#include <cstddef>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "version.h"

namespace platform {

void print_version_line(std::FILE* out, const char* program, const char* build_name) {
  std::fprintf(out, "%s %s (%s layout)\n", program, build_version::kVersion, build_name);
}

void buffer_unless_terminal(std::FILE* stream, char* buffer, std::size_t size) {
#if defined(_WIN32)
  const bool terminal = _isatty(_fileno(stream)) != 0;
#else
  const bool terminal = isatty(fileno(stream)) != 0;
#endif
  if (!terminal) std::setvbuf(stream, buffer, _IOFBF, size);
}

// A flush that succeeds says nothing of a write that failed earlier, so the stream's error flag is
// asked too.
bool all_written(std::FILE* stream) { return std::fflush(stream) == 0 && !std::ferror(stream); }

}  // namespace platform
