// A text file cut into the pieces a reader handles as lines: each read
// takes at most `limit` characters, so a longer line arrives as several
// chunks. Each chunk keeps the number of the line it came from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "disk.h"

namespace cvtool {

struct TextChunk {
  std::string text;        // as read: the line feed kept, zero bytes of the file included
  long line = 0;           // counted from 1
  bool continued = false;  // the rest of a line longer than the limit
};

// kCannotOpen: the file is there but cannot be opened.
enum class ChunkRead { kRead, kMissing, kCannotOpen, kFolder, kReadError };

// Reads `path` (opened with `mode`) into `chunks`. On kReadError the chunks
// read before the error are kept.
ChunkRead read_chunks(platform::Disk& disk, const std::string& path, const char* mode,
                      std::size_t limit, std::vector<TextChunk>& chunks);

// Whether `text` holds nothing but white space.
bool is_blank_text(const std::string& text);

}  // namespace cvtool
