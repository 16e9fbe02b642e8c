// Tells which of the files cvtool knows a byte string is, and in which
// layout: Corvane.Prm and Mail.Sys by their size, a compiled language file by
// its sections adding up to its size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compiler/language_file_layout.h"
#include "converter/control_record_layout.h"
#include "converter/mail_system_record_layout.h"

namespace cvtool {

enum class FileKind { kControlRecord, kMailSystem, kLanguageFile };

struct RecognisedFile {
  FileKind kind = FileKind::kLanguageFile;
  const char* kind_name = "";  // "Corvane.Prm", "Mail.Sys", "compiled language file"
  const char* layout = "";     // "32-bit", "16-bit", or "common" for a language file
  const converter::ControlRecordLayout* control = nullptr;
  const converter::MailSystemLayout* mail = nullptr;
  std::optional<compiler::LanguageFile> language;
};

struct Recognition {
  std::optional<RecognisedFile> file;
  std::string problem;  // what does not add up, when nothing fits
};

Recognition recognise(std::string_view bytes);

// "a Corvane.Prm in the 32-bit layout", "a compiled language file".
std::string describe_kind(const RecognisedFile& file);

}  // namespace cvtool
