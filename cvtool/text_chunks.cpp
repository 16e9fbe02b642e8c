#include "text_chunks.h"

#include "text_reader.h"

namespace cvtool {

ChunkRead read_chunks(platform::Disk& disk, const std::string& path, const char* mode,
                      std::size_t limit, std::vector<TextChunk>& chunks) {
  const platform::PathKind kind = disk.stat(path.c_str());
  if (kind == platform::PathKind::kDirectory) return ChunkRead::kFolder;
  std::FILE* file = disk.open(path.c_str(), mode);
  if (file == nullptr) {
    return kind == platform::PathKind::kMissing ? ChunkRead::kMissing : ChunkRead::kCannotOpen;
  }
  platform::TextReader reader(disk, file);
  std::vector<char> buffer(limit + 1);
  std::size_t length = 0;
  long line = 1;
  bool continued = false;
  ChunkRead outcome = ChunkRead::kRead;
  for (;;) {
    const auto status = reader.read_line(buffer.data(), limit, &length);
    if (status == platform::TextReader::Status::kError) outcome = ChunkRead::kReadError;
    if (status != platform::TextReader::Status::kLine) break;
    chunks.push_back(TextChunk{std::string(buffer.data(), length), line, continued});
    const bool ended = length > 0 && buffer[length - 1] == '\n';
    continued = !ended;
    if (ended) ++line;
  }
  disk.close(file);
  return outcome;
}

bool is_blank_text(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace cvtool
