// How a language source is opened and read, apart from any build: the
// compilers read their source through this, and cvtool check reads the
// sources it checks through the same, so the two open, refuse and read a
// file alike, one line at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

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

// Reads `path` with `next(platform::TextReader&, platform::TextReader::Line*)`,
// one of the reader's calls for the next piece, and hands each piece to
// `take(const platform::TextReader::Line&)`, which returns false to stop.
template <typename NextPiece, typename TakeLine>
SourceRead read_source_pieces(platform::Disk& disk, const char* path, NextPiece&& next,
                              TakeLine&& take) {
  SourceRead outcome = SourceRead::kRead;
  std::FILE* file = open_source(disk, path, &outcome);
  if (file == nullptr) return outcome;
  // Off the stack, which a memory limit may keep from growing: a reader
  // that cannot be had is the run's out of memory, not a crash.
  const auto lines = std::make_unique<platform::TextReader>(disk, file);
  platform::TextReader::Line piece;
  for (;;) {
    const auto status = next(*lines, &piece);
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

// Reads `path` in pieces of at most `limit` characters and hands each to
// `take`.
template <typename TakeLine>
SourceRead read_source_lines(platform::Disk& disk, const char* path, std::size_t limit,
                             TakeLine&& take) {
  return read_source_pieces(
      disk, path,
      [limit](platform::TextReader& lines, platform::TextReader::Line* piece) {
        return lines.next_line(limit, piece);
      },
      take);
}

// The same, but `take` sees only the pieces whose first character
// `wanted(char)` accepts; the others are passed over unseen.
template <typename FirstCharacterTest, typename TakeLine>
SourceRead read_source_lines_starting(platform::Disk& disk, const char* path, std::size_t limit,
                                      FirstCharacterTest wanted, TakeLine&& take) {
  return read_source_pieces(
      disk, path,
      [limit, wanted](platform::TextReader& lines, platform::TextReader::Line* piece) {
        return lines.next_line_starting(limit, wanted, piece);
      },
      take);
}

}  // namespace compiler
