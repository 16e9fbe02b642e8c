// The messages of a language file as the mailer numbers them: those of each
// build of a language source, or those of a compiled language file, which
// holds the messages of the one build that compiled it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk.h"

namespace cvtool {

struct LanguageMessage {
  std::string text;  // decoded, up to its first zero byte
  long where = 0;    // the source line, or the offset of the text in a compiled file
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
  // A source: the 32-bit build's, then the 16-bit build's. A compiled file:
  // its one set of messages, first.
  BuildMessages builds[2];
};

struct ReadMessages {
  std::optional<LanguageMessages> messages;
  std::string problem;  // why there are none: "cannot be read", ...
};

// Tells a compiled language file (its sections add up to its size) from a
// source, and reads its messages; a source line by line.
ReadMessages read_language_messages(platform::Disk& disk, const std::string& path);

}  // namespace cvtool
