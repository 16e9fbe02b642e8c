#include "cvtool/check/language_messages.h"

#include <cstring>
#include <memory>

#include "compiler/escape_decoder.h"
#include "compiler/language_file_layout.h"
#include "compiler/language_tables.h"
#include "compiler/source_grammar.h"
#include "cvtool/file_loading.h"
#include "platform/text_reader.h"

namespace cvtool {

namespace {

using build_variants::kBuilds;

// Decodes the text of an 'L' line in place, as the compiler does. Decoding
// copies every character up to the first backslash, ';', line feed or zero
// byte as it is, so only the rest is handed to the decoder: most of a
// message is plain text.
void decode_message_text(char* text) {
  const std::size_t plain = std::strcspn(text, "\\;\n");
  compiler::decode_escapes(text + plain);
}

struct BuildReading {
  compiler::MessageTally tally;
  BuildMessages* messages = nullptr;
};

// Whether `decoded`, the text of an 'L' line, is a message that one build's
// compiler counts and that is kept here.
bool is_kept_message(BuildReading& reading, const build_variants::BuildVariant& build,
                     const char* decoded) {
  const compiler::MessageLine kind =
      compiler::tally_message_line(reading.tally, decoded, build.declared_count_bits);
  if (kind != compiler::MessageLine::kStored && kind != compiler::MessageLine::kNotStored) {
    return false;
  }
  reading.messages->count = reading.tally.messages_read;
  return reading.messages->messages.size() <
         static_cast<std::size_t>(compiler::kMessagePointerCount);
}

// Adds `decoded` to the characters once, for every build that keeps it.
void keep_message(LanguageMessages& result, BuildReading* readings, const bool* kept,
                  const char* decoded, long line, bool one_build_only) {
  if (!kept[0] && !kept[1]) return;
  const LanguageMessage message{static_cast<std::uint32_t>(result.characters.size()),
                                static_cast<std::uint16_t>(std::strlen(decoded)), line,
                                one_build_only};
  result.characters.append(decoded, message.length);
  for (int b = 0; b < 2; ++b) {
    if (kept[b]) readings[b].messages->messages.push_back(message);
  }
}

ReadMessages read_source(platform::Disk& disk, const std::string& path) {
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return {{}, "cannot be opened"};
  LanguageMessages result;
  result.characters.reserve(compiler::kMessageMemorySize);  // what a compiled file holds
  BuildReading readings[2];
  for (int b = 0; b < 2; ++b) {
    readings[b].messages = &result.builds[b];
    result.builds[b].messages.reserve(compiler::kMessagePointerCount);
  }

  // Off the stack, as every reader of a whole file is.
  const auto lines = std::make_unique<platform::TextReader>(disk, file);
  platform::TextReader::Line piece;
  char line[compiler::kSourceLineRoom + 1];
  char copy[compiler::kSourceLineRoom + 1];
  long number = 1;
  for (;;) {
    const auto status = lines->next_line(compiler::kSourceLineRoom, &piece);
    if (status == platform::TextReader::Status::kError) {
      disk.close(file);
      return {{}, "cannot be read"};
    }
    if (status == platform::TextReader::Status::kEnd) break;
    const long this_line = number;
    if (piece.line_feed) ++number;
    // Only 'L' lines, bare or behind platform prefixes, hold messages.
    if (piece.length == 0 || (piece.text[0] != 'L' && piece.text[0] != '?')) continue;
    std::memcpy(line, piece.text, piece.length);
    if (piece.line_feed) line[piece.length] = '\n';
    line[piece.size()] = '\0';
    if (line[0] == 'L') {
      // Both builds take it alike: decoded and kept once.
      decode_message_text(line + 1);
      bool kept[2];
      for (int b = 0; b < 2; ++b) kept[b] = is_kept_message(readings[b], *kBuilds[b], line + 1);
      keep_message(result, readings, kept, line + 1, this_line, false);
      continue;
    }
    for (int b = 0; b < 2; ++b) {
      std::memcpy(copy, line, piece.size() + 1);
      const compiler::SourceLine source =
          compiler::classify_source_line(copy, kBuilds[b]->platform_name);
      if (source.kind != compiler::LineKind::kMessage) continue;
      decode_message_text(source.text + 1);
      bool kept[2] = {false, false};
      kept[b] = is_kept_message(readings[b], *kBuilds[b], source.text + 1);
      keep_message(result, readings, kept, source.text + 1, this_line, source.prefixes > 0);
    }
  }
  disk.close(file);
  return {std::move(result), {}};
}

// A compiled file holds at most 1000 messages, so its second byte, the high
// byte of the message count, is at most 3; a source's is text. Only a file
// that may be compiled is read whole to be decoded.
bool may_be_compiled(platform::Disk& disk, const std::string& path) {
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return true;  // loading it names the problem
  unsigned char start[2] = {0, 0};
  const std::size_t got = disk.read(start, 1, sizeof start, file);
  disk.close(file);
  static_assert(compiler::kMessagePointerCount < 4 * 256);
  return got < sizeof start || start[1] < 4;
}

}  // namespace

ReadMessages read_language_messages(platform::Disk& disk, const std::string& path) {
  const platform::PathKind kind = disk.path_kind(path.c_str());
  if (kind == platform::PathKind::kMissing) return {{}, "no such file"};
  if (kind != platform::PathKind::kFile) return {{}, "not a file"};
  if (!may_be_compiled(disk, path)) return read_source(disk, path);
  // A compiled file is never larger than load_file() reads; a source may be.
  const LoadedFile loaded = load_file(disk, path);
  if (!loaded.bytes) {
    const bool too_large_for_compiled = loaded.problem.rfind("is larger than", 0) == 0;
    return too_large_for_compiled ? read_source(disk, path) : ReadMessages{{}, loaded.problem};
  }
  const compiler::LanguageFileDecoding decoding = compiler::decode_language_file(*loaded.bytes);
  if (!decoding.file) return read_source(disk, path);
  const compiler::LanguageFile& compiled = *decoding.file;
  LanguageMessages result;
  result.compiled = true;
  result.characters = std::string(compiled.messages);
  BuildMessages& messages = result.builds[0];
  messages.count = compiled.message_count;
  for (std::size_t i = 0; i < compiled.message_fixup.size(); ++i) {
    const std::int32_t fixup = compiled.message_fixup[i];
    const auto text = compiler::string_at(compiled.messages, fixup);
    if (!text) {
      return {{},
              "is a compiled language file whose message " + std::to_string(i) +
                  " has no text: its fixup " + std::to_string(fixup) +
                  " leads outside the message characters"};
    }
    messages.messages.push_back(
        LanguageMessage{static_cast<std::uint32_t>(fixup), static_cast<std::uint16_t>(text->size()),
                        static_cast<long>(compiled.message_characters.offset) + fixup, false});
  }
  return {std::move(result), {}};
}

LanguageFileProbe probe_language_file(platform::Disk& disk, const std::string& path) {
  const platform::PathKind kind = disk.path_kind(path.c_str());
  if (kind == platform::PathKind::kMissing) return {LanguageFileKind::kNeither, "no such file"};
  if (kind != platform::PathKind::kFile) return {LanguageFileKind::kNeither, "not a file"};
  if (!may_be_compiled(disk, path)) return {LanguageFileKind::kSource, {}};
  const LoadedFile loaded = load_file(disk, path);
  if (!loaded.bytes) {
    if (loaded.problem.rfind("is larger than", 0) == 0) return {LanguageFileKind::kSource, {}};
    return {LanguageFileKind::kNeither, loaded.problem};
  }
  if (!compiler::decode_language_file(*loaded.bytes).file) return {LanguageFileKind::kSource, {}};
  return {LanguageFileKind::kCompiled, {}};
}

}  // namespace cvtool
