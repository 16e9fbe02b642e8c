/*
 * Reads a text file piece by piece and hands each piece to a callback, with its line number and
 * whether it continues a line. The path is classified before it is opened, so that a failed open
 * can be told apart as missing or unopenable.
 */
#include "text_chunks.h"

#include "text_reader.h"

namespace cvtool {

ChunkRead read_chunks(platform::Disk& disk, const std::string& path, const char* mode,
                      std::size_t limit, const std::function<void(const TextChunk&)>& take) {
  const platform::PathKind kind = disk.stat(path.c_str());
  if (kind == platform::PathKind::kDirectory) return ChunkRead::kFolder;
  std::FILE* file = disk.open(path.c_str(), mode);
  if (file == nullptr) {
    return kind == platform::PathKind::kMissing ? ChunkRead::kMissing : ChunkRead::kCannotOpen;
  }
  platform::TextReader reader(disk, file);
  platform::TextReader::Line piece;
  // Passed to the callback again and again with new contents, so a callback that keeps the text
  // must copy it.
  TextChunk chunk{{}, 1, false};
  ChunkRead outcome = ChunkRead::kRead;
  for (;;) {
    const auto status = reader.next_line(limit, &piece);
    if (status == platform::TextReader::Status::kError) outcome = ChunkRead::kReadError;
    // An error and a normal end both leave here, so the file is closed either way.
    if (status != platform::TextReader::Status::kLine) break;
    // One string, its storage reused from chunk to chunk.
    chunk.text.assign(piece.text, piece.length);
    if (piece.line_feed) chunk.text += '\n';
    take(chunk);
    chunk.continued = !piece.line_feed;
    if (piece.line_feed) ++chunk.line;
  }
  disk.close(file);
  return outcome;
}

// Empty text counts as blank too.
bool is_blank_text(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace cvtool
