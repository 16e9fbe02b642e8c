// The messages of a language file as the mailer numbers them: those of each
// build of a language source, or those of a compiled language file, which
// holds the messages of the one build that compiled it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace cvtool {

struct LanguageMessage {
  // Decoded, up to its first zero byte: where it lies in the file's
  // characters, which a line both builds read holds once.
  // Narrow, as a source holds hundreds of messages: a message is shorter
  // than a source line, and the characters of 2 x 1000 of them fit.
  std::uint32_t start = 0;
  std::uint16_t length = 0;
  long where = 0;               // the source line, or the offset of the text in a compiled file
  bool one_build_only = false;  // stands behind a platform prefix
};

struct BuildMessages {
  // The first messages, as many as a compiled file can hold: a source with
  // more fails to compile, and its count says so.
  std::vector<LanguageMessage> messages;
  std::int64_t count = 0;  // every message line met
};

struct LanguageMessages {
  bool compiled = false;
  std::string characters;  // the texts of the messages
  // A source: the 32-bit build's, then the 16-bit build's. A compiled file:
  // its one set of messages, first.
  BuildMessages builds[2];

  std::string_view text(const LanguageMessage& message) const {
    return std::string_view(characters).substr(message.start, message.length);
  }
};

struct ReadMessages {
  std::optional<LanguageMessages> messages;
  std::string problem;  // why there are none: "cannot be read", ...
};

// Tells a compiled language file (its sections add up to its size) from a
// source, and reads its messages; a source line by line.
ReadMessages read_language_messages(platform::Disk& disk, const std::string& path);

enum class LanguageFileKind { kSource, kCompiled, kNeither };

struct LanguageFileProbe {
  LanguageFileKind kind = LanguageFileKind::kNeither;
  std::string problem;  // for kNeither: "no such file", "not a file", ...
};

// Tells a compiled language file from a source as read_language_messages()
// does, without reading a source's messages.
LanguageFileProbe probe_language_file(platform::Disk& disk, const std::string& path);

}  // namespace cvtool
