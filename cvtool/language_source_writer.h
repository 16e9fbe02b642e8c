// Turns a compiled language file back into a language source that both
// compilers compile into the same bytes. Where the file holds something no
// source line can give, there is no source, only the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language_file_layout.h"

namespace cvtool {

struct Decompilation {
  std::optional<std::string> source;
  std::string problem;
};

Decompilation decompile_language_file(const compiler::LanguageFile& file);

enum class TextKind {
  kMessage,  // an 'L' line: a blank is a blank (one at the end is escaped, so no editor loses it)
  kAnsi,     // an 'A' line: the text ends at the first blank, so every blank is escaped
};

enum class Style {
  kReadable,  // control bytes as escapes
  kCompact,   // as short as the line that gave the text: control bytes as they are
};

// The escaped form of `bytes` for a source line: the escape decoding gives
// `bytes` back exactly. Numeric escapes take every digit that follows them,
// so a digit behind one is escaped too, or the other base is used. In the
// compact style a CR at the end is written as it is, followed by a ';' that
// keeps it from pairing with the line feed.
std::string escape_text(std::string_view bytes, TextKind kind, Style style = Style::kReadable);
// The same, appended to `out`.
void append_escaped(std::string& out, std::string_view bytes, TextKind kind,
                    Style style = Style::kReadable);

}  // namespace cvtool
