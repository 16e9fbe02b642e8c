// Line-by-line reading of a text file in DOS text mode: the CR of a CR LF
// pair is dropped as the bytes come in, before a line is cut to its limit, so
// it never counts toward a line's length. A CR anywhere else stays.
//
// Lines are handed out as views into the reader's block, with no copy: most
// lines of a configuration or a language source are passed over, and only
// what a program keeps is ever copied out of the block.
#pragma once

#include <cstddef>
#include <cstdio>

#include "disk.h"

namespace platform {

class TextReader {
 public:
  enum class Status { kLine, kEnd, kError };

  // One piece of a line, as fgets() with room for a limit of characters
  // would store it, but in place: the characters before its line feed, and
  // whether the piece ends with one (a LF, or a CR LF, of the file).
  struct Line {
    const char* text = nullptr;
    std::size_t length = 0;  // characters in `text`, zero bytes of the file included
    bool line_feed = false;  // the line ends here; the line feed is not in `text`
    // The characters of the piece with its line feed, as fgets() counts them.
    std::size_t size() const { return length + (line_feed ? 1 : 0); }
  };

  // The longest limit a caller may ask for.
  static constexpr std::size_t kLongestLimit = 4096;

  TextReader(Disk& disk, std::FILE* file) : disk_(disk), file_(file) {}

  // The next piece of at most `limit` characters, its line feed counted; the
  // rest of a longer line comes with the next call. The view stays valid
  // until the next call. kEnd: nothing was left to read. kError: the file
  // could not be read; what was read of the line is not handed out.
  Status next_line(std::size_t limit, Line* line);

  // The same piece copied: up to `limit` characters and a zero byte in
  // `buffer` (which holds limit + 1 bytes); `length` counts the characters.
  Status read_line(char* buffer, std::size_t limit, std::size_t* length);

 private:
  // Moves what is left of the block to its start and reads more behind it;
  // false when nothing more can come (end of file or a read error).
  bool refill();

  // Large enough that reading costs one call per many lines.
  static constexpr std::size_t kBlock = 64 * 1024;

  Disk& disk_;
  std::FILE* file_;
  std::size_t position_ = 0;  // the first byte not yet handed out
  std::size_t end_ = 0;       // behind the last byte read
  bool ended_ = false;
  bool failed_ = false;
  // A piece that the block cut in two is moved to the front with its start;
  // the room behind the block takes that much more.
  char block_[kBlock + kLongestLimit + 1];
};

}  // namespace platform
