// Line-by-line reading of a text file in DOS text mode: the CR of a CR LF
// pair is dropped as the bytes come in, before a line is cut to its limit, so
// it never counts toward a line's length. A CR anywhere else stays.
#pragma once

#include <cstddef>
#include <cstdio>

#include "disk.h"

namespace platform {

class TextReader {
 public:
  enum class Status { kLine, kEnd, kError };

  TextReader(Disk& disk, std::FILE* file) : disk_(disk), file_(file) {}

  // Like fgets() with room for `limit` characters: stores up to and including
  // the next line feed, but at most `limit` characters, then a zero byte, in
  // `buffer` (which holds limit + 1 bytes); the rest of a longer line comes
  // with the next call. `length` counts the stored characters, zero bytes of
  // the file included. kEnd: nothing was left to read. kError: the file could
  // not be read; what was read of the line is not handed out.
  Status read_line(char* buffer, std::size_t limit, std::size_t* length);

 private:
  // Next byte of the file with CR LF turned into LF; -1 at the end, -2 on error.
  int next_byte();
  int raw_byte();
  // Copies what the chunk holds of the line, at most `room` characters, up to
  // and including a line feed but stopping before any CR other than that of a
  // CR LF ending the run. Returns the characters stored in `out`; sets
  // `line_ended` when a line feed was among them.
  std::size_t copy_run(char* out, std::size_t room, bool* line_ended);

  // Large enough that reading costs one call per many lines; the bytes past
  // what the file filled are never touched.
  static constexpr std::size_t kChunk = 64 * 1024;

  Disk& disk_;
  std::FILE* file_;
  unsigned char chunk_[kChunk];
  std::size_t chunk_length_ = 0;
  std::size_t chunk_position_ = 0;
  int pending_ = -3;  // a byte read ahead after a CR; -3 when there is none
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace platform
