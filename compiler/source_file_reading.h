// How a language source is opened and read, apart from any build: the
// compilers read their source through this, and cvtool check reads the
// sources it checks through the same, so the two open, refuse and read a
// file alike, one line at a time.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/disk.h"
#include "platform/text_reader.h"

namespace compiler {

// How a read of a source ended.
enum class SourceRead {
  kRead,        // to its end
  kStopped,     // the taker stopped it
  kCannotOpen,  // missing, a folder, or refused (rights, a link loop)
  kNotAFile,    // a device, FIFO or socket: it could be read for ever or wait for a writer
  kReadError,   // opened, but not read to its end
};

// Opens `path` for reading as a source; nullptr when it cannot be, `why`
// telling kCannotOpen or kNotAFile.
std::FILE* open_source(platform::Disk& disk, const char* path, SourceRead* why);

// Reads `path` in pieces of at most `limit` characters and hands each to
// `take(const platform::TextReader::Line&)`, which returns false to stop.
template <typename TakeLine>
SourceRead read_source_lines(platform::Disk& disk, const char* path, std::size_t limit,
                             TakeLine&& take) {
  SourceRead outcome = SourceRead::kRead;
  std::FILE* file = open_source(disk, path, &outcome);
  if (file == nullptr) return outcome;
  platform::TextReader lines(disk, file);
  platform::TextReader::Line piece;
  for (;;) {
    const auto status = lines.next_line(limit, &piece);
    if (status == platform::TextReader::Status::kEnd) break;
    // Only a real end of file ends the source; a shorter one is no source.
    if (status == platform::TextReader::Status::kError) {
      outcome = SourceRead::kReadError;
      break;
    }
    if (!take(piece)) {
      outcome = SourceRead::kStopped;
      break;
    }
  }
  disk.close(file);
  return outcome;
}

}  // namespace compiler
