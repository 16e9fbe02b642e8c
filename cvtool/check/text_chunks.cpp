/*
 * Reads a file through the compilers' own reader and hands each piece on with its line number;
 * also tells whether a text is only white space.
 */
#include "cvtool/check/text_chunks.h"

#include "compiler/source_file_reading.h"

namespace cvtool {

bool read_chunks(platform::Disk& disk, const std::string& path, std::size_t limit,
                 const std::function<void(const TextChunk&)>& take) {
  TextChunk chunk{{}, 1, false};
  const compiler::SourceRead outcome = compiler::read_source_lines(
      disk, path.c_str(), limit, [&](const platform::TextReader::Line& piece) {
        // One string, its storage reused from chunk to chunk.
        chunk.text.assign(piece.text, piece.length);
        if (piece.line_feed) chunk.text += '\n';
        take(chunk);
        // Looks back at the piece just handed out: a line cut in three gives false, true, true,
        // all under one number.
        chunk.continued = !piece.line_feed;
        if (piece.line_feed) ++chunk.line;
        return true;
      });
  return outcome == compiler::SourceRead::kRead;
}

bool is_blank_text(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace cvtool
