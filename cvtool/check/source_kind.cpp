/*
 * Judges whether a file is a configuration or a language source, either from its path alone or by
 * tallying its lines. The tally is fed one chunk at a time through count(), and kind() compares
 * the two totals reached so far, so it should be asked after the last chunk.
 */
#include "cvtool/check/source_kind.h"

#include <cstring>

#include "compiler/source_grammar.h"
#include "converter/config_grammar.h"
#include "converter/text_operations.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

using platform::is_digit;
using platform::is_hex_digit;

bool is_keyword_line(const std::string& chunk) {
  return converter::match_keyword(chunk.c_str()).has_value();
}

// Blanks, then a number that stands as a word of its own.
bool is_number_word(const char* text, bool hexadecimal) {
  while (*text == ' ') ++text;
  if (*text == '-') ++text;
  const char* digits = text;
  while (hexadecimal ? is_hex_digit(*text) : is_digit(*text)) ++text;
  // At least one digit is required and the number must end the word: "L12;x" passes, while "L12x"
  // and "Port 1" do not.
  return text != digits && (*text == '\0' || converter::is_white_space(*text) || *text == ';');
}

bool is_language_line(const std::string& text) {
  // For an empty text this points behind the terminating zero, but the switch then takes its
  // default and never reads it.
  const char* rest = text.c_str() + 1;
  switch (text.empty() ? '\0' : text[0]) {
    case '?': return compiler::starts_with_a_platform_name(rest);
    case 'L':
    case 'P': return is_number_word(rest, false);
    case 'A':
      // The && chain stops at the terminating zero of a short line, so nothing behind it is read.
      return is_hex_digit(rest[0]) && is_hex_digit(rest[1]) && is_hex_digit(rest[2]) &&
             is_hex_digit(rest[3]) && rest[4] == ' ';
    case 'T':
    case 'U': return is_number_word(rest, true);
    default: return false;
  }
}

}  // namespace

void SourceKindTally::count(const TextChunk& chunk) {
  if (chunk.continued) return;
  // Keywords are tried first, so a line that fits both forms counts as configuration.
  if (is_keyword_line(chunk.text)) {
    ++configuration_;
  } else if (is_language_line(chunk.text)) {
    ++language_;
  }
}

SourceKind SourceKindTally::kind() const {
  if (configuration_ > language_) return SourceKind::kConfiguration;
  if (language_ > configuration_) return SourceKind::kLanguageSource;
  return SourceKind::kUnknown;
}

bool is_configuration_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto same = [&](const char* wanted) {
    if (name.size() != std::strlen(wanted)) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (converter::to_upper(name[i]) != converter::to_upper(wanted[i])) return false;
    }
    return true;
  };
  return same("Corvane.Evt") || same("Corvane.Cfg");
}

}  // namespace cvtool
