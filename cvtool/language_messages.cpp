/*
 * Collects the messages of a language file, whether it is compiled or still source. The file is
 * first loaded and decoded as compiled; if it does not decode, or is too large to load, it is read
 * as source. A source is read once, and each 'L' line is tallied separately for the 32-bit and the
 * 16-bit build, since platform prefixes can give them different messages. Failures come back as a
 * problem text with no messages.
 */
#include "language_messages.h"

#include <cstring>

#include "escape_decoder.h"
#include "file_loading.h"
#include "language_file_layout.h"
#include "language_tables.h"
#include "source_grammar.h"
#include "text_reader.h"

namespace cvtool {

namespace {

// The order sets the index into the result's builds: 0 is the 32-bit build, 1 the 16-bit one.
constexpr const compiler::SourceBuild* kBuilds[] = {&compiler::kSourceBuild32,
                                                    &compiler::kSourceBuild16};

struct BuildReading {
  compiler::MessageTally tally;
  // Points into the result that read_source is filling, so that result must stay in place until
  // the last line is taken.
  BuildMessages* messages = nullptr;
};

// `decoded`, the text of an 'L' line, as the compiler of one build takes it.
void take_message_line(BuildReading& reading, const compiler::SourceBuild& build,
                       const char* decoded, long line, bool one_build_only) {
  const compiler::MessageLine kind =
      compiler::tally_message_line(reading.tally, decoded, build.declared_count_bits);
  // Empty lines, headers and failed headers still go through the tally, but hold no message to
  // list.
  if (kind != compiler::MessageLine::kStored && kind != compiler::MessageLine::kNotStored) return;
  // The count keeps rising past the compiler's limit while the list stops there, so count can be
  // larger than the list.
  reading.messages->count = reading.tally.messages_read;
  if (reading.messages->messages.size() < static_cast<std::size_t>(compiler::kMessagePointerCount)) {
    reading.messages->messages.push_back(LanguageMessage{decoded, line, one_build_only});
  }
}

ReadMessages read_source(platform::Disk& disk, const std::string& path) {
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return {{}, "cannot be opened"};
  LanguageMessages result;
  BuildReading readings[2];
  for (int b = 0; b < 2; ++b) readings[b].messages = &result.builds[b];

  platform::TextReader lines(disk, file);
  platform::TextReader::Line piece;
  char line[compiler::kSourceLineRoom + 1];
  char copy[compiler::kSourceLineRoom + 1];
  long number = 1;
  for (;;) {
    const auto status = lines.next_line(compiler::kSourceLineRoom, &piece);
    if (status == platform::TextReader::Status::kError) {
      disk.close(file);
      return {{}, "cannot be read"};
    }
    if (status == platform::TextReader::Status::kEnd) break;
    // A line too long for one piece comes in several; the number moves on only at the line feed,
    // so its pieces share one.
    const long this_line = number;
    if (piece.line_feed) ++number;
    // Only 'L' lines, bare or behind platform prefixes, hold messages.
    if (piece.length == 0 || (piece.text[0] != 'L' && piece.text[0] != '?')) continue;
    std::memcpy(line, piece.text, piece.length);
    if (piece.line_feed) line[piece.length] = '\n';
    // size() takes in the line feed just put back, so the zero lands behind it.
    line[piece.size()] = '\0';
    if (line[0] == 'L') {
      // Both builds take it alike: decoded once.
      compiler::decode_escapes(line + 1);
      for (int b = 0; b < 2; ++b) take_message_line(readings[b], *kBuilds[b], line + 1, this_line, false);
      continue;
    }
    for (int b = 0; b < 2; ++b) {
      // A fresh copy for each build, because decoding for the first would change what the second
      // reads.
      std::memcpy(copy, line, piece.size() + 1);
      const compiler::SourceLine source =
          compiler::classify_source_line(copy, kBuilds[b]->platform_name);
      if (source.kind != compiler::LineKind::kMessage) continue;
      compiler::decode_escapes(source.text + 1);
      take_message_line(readings[b], *kBuilds[b], source.text + 1, this_line,
                        source.prefixes > 0);
    }
  }
  disk.close(file);
  return {std::move(result), {}};
}

}  // namespace

ReadMessages read_language_messages(platform::Disk& disk, const std::string& path) {
  const platform::PathKind kind = disk.stat(path.c_str());
  if (kind == platform::PathKind::kMissing) return {{}, "no such file"};
  if (kind != platform::PathKind::kFile) return {{}, "not a file"};
  // A compiled file is never larger than load_file() reads; a source may be.
  const LoadedFile loaded = load_file(disk, path);
  if (!loaded.bytes) {
    // Goes by the wording of load_file's problem text: if that is reworded, large sources are no
    // longer read.
    const bool too_large_for_compiled = loaded.problem.rfind("is larger than", 0) == 0;
    return too_large_for_compiled ? read_source(disk, path) : ReadMessages{{}, loaded.problem};
  }
  const compiler::LanguageFileDecoding decoding = compiler::decode_language_file(*loaded.bytes);
  if (!decoding.file) return read_source(disk, path);
  const compiler::LanguageFile& compiled = *decoding.file;
  LanguageMessages result;
  result.compiled = true;
  // A compiled file is the work of one build, so the first slot is filled and the second stays
  // empty.
  BuildMessages& messages = result.builds[0];
  messages.count = compiled.message_count;
  for (std::size_t i = 0; i < compiled.message_fixup.size(); ++i) {
    const std::int32_t fixup = compiled.message_fixup[i];
    const auto text = compiler::string_at(compiled.messages, fixup);
    if (!text) {
      // One fixup that leads to no text fails the whole file rather than leaving a gap that would
      // shift the later message numbers.
      return {{},
              "is a compiled language file whose message " + std::to_string(i) +
                  " has no text: its fixup " + std::to_string(fixup) +
                  " leads outside the message characters"};
    }
    // For a compiled file the place of a message is its byte offset, not a line: characters
    // starting at 500 and a fixup of 12 give 512.
    messages.messages.push_back(LanguageMessage{
        std::string(*text), static_cast<long>(compiled.message_characters.offset) + fixup, false});
  }
  return {std::move(result), {}};
}

}  // namespace cvtool
