// Turns a compiled language file back into a language source that both
// compilers compile into the same bytes. Where the file holds something no
// source line can give, there is no source, only the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compiler/escape_encoder.h"
#include "compiler/language_file_layout.h"

namespace cvtool {

struct Decompilation {
  std::optional<std::string> source;
  std::string problem;
};

Decompilation decompile_language_file(const compiler::LanguageFile& file);

}  // namespace cvtool
