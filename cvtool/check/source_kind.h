// Tells a configuration from a language source: by the name of the
// converter's own two files, else by its content.
//
// Each line counts for one side at most. For the configuration: a line that
// the converter takes as a keyword line. For the language source: a line in a
// form that only a language source has: a platform prefix "?OS2" or "?DOS",
// "L" or "P" followed by a decimal number, "T" or "U" followed by a
// hexadecimal number (each number a word of its own), or "A", four
// hexadecimal digits and a blank. Lines of a mailer configuration that the
// converter does not read ("Port 1", "Logfile x", "Terminal") fit none of
// these forms. The side with more lines wins; a tie, a file with neither
// among them, cannot be told apart.
#pragma once

#include <string>

#include "cvtool/check/text_chunks.h"

namespace cvtool {

enum class SourceKind { kConfiguration, kLanguageSource, kUnknown };

// Counts the lines of each side as the chunks of a file come.
class SourceKindTally {
 public:
  void count(const TextChunk& chunk);
  SourceKind kind() const;

 private:
  long configuration_ = 0;
  long language_ = 0;
};

// Whether the last component of `path` (after the last '/' or '\\') is
// Corvane.Evt or Corvane.Cfg in any letter case: a configuration by name.
bool is_configuration_name(const std::string& path);

}  // namespace cvtool
