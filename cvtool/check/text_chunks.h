// A text file cut into the pieces a reader handles as lines: each read
// takes at most `limit` characters, so a longer line arrives as several
// chunks. Each chunk keeps the number of the line it came from. The chunks
// are handed out one at a time, as they are read, so memory stays the same
// whatever the size of the file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace cvtool {

struct TextChunk {
  std::string text;        // as read: the line feed kept, zero bytes of the file included
  long line = 0;           // counted from 1
  bool continued = false;  // the rest of a line longer than the limit
};

// Reads `path` as the compilers read a source (source_file_reading.h) and
// hands each chunk to `take`. False when the file cannot be opened (a
// device, FIFO or socket included) or read to its end; the chunks read
// before a read error have been handed out.
bool read_chunks(platform::Disk& disk, const std::string& path, std::size_t limit,
                 const std::function<void(const TextChunk&)>& take);

// Whether `text` holds nothing but white space.
bool is_blank_text(std::string_view text);

}  // namespace cvtool
