#include "platform/console_output.h"

#include <cstddef>
#include <cstring>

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

char* unshared_room(std::FILE* stream, std::size_t size) {
#if defined(__GLIBC__)
  const std::ptrdiff_t room = stream->_IO_write_end - stream->_IO_write_ptr;
  if (room > 0 && static_cast<std::size_t>(room) >= size) return stream->_IO_write_ptr;
#else
  (void)stream;
  (void)size;
#endif
  return nullptr;
}

void unshared_written(std::FILE* stream, char* end) {
#if defined(__GLIBC__)
  stream->_IO_write_ptr = end;
#else
  (void)stream;
  (void)end;
#endif
}

void write_unshared(std::FILE* stream, const char* bytes, std::size_t size) {
#if defined(__GLIBC__)
  // What putc_unlocked() does for each byte, done for all of them at once:
  // while the stream's buffer has room, the bytes are copied there.
  // A line-buffered or unbuffered stream never shows room (its write
  // pointer may even stand past the end), so a terminal still gets each
  // line as it ends. fwrite_unlocked() costs as much again as the copy, and
  // a configuration may ask for a line per address it lists.
  if (char* const room = unshared_room(stream, size)) {
    std::memcpy(room, bytes, size);
    unshared_written(stream, room + size);
    return;
  }
  fwrite_unlocked(bytes, 1, size, stream);
#else
  std::fwrite(bytes, 1, size, stream);
#endif
}

bool all_written(std::FILE* stream) { return std::fflush(stream) == 0 && !std::ferror(stream); }

}  // namespace platform
