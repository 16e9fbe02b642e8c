/*
 * Identifies a file from its bytes alone. recognise tries the fixed record sizes first and then
 * decodes the bytes as a language file; the result carries the matching layout or decoded file
 * that later field listing depends on.
 */
#include "cvtool/inspect/file_kind.h"

namespace cvtool {

namespace {

RecognisedFile control_file(const converter::ControlRecordLayout& layout) {
  RecognisedFile file;
  file.kind = FileKind::kControlRecord;
  file.kind_name = "Corvane.Prm";
  file.layout = layout.name;
  // Only the address is kept, so the layout must outlive the result.
  file.control = &layout;
  return file;
}

RecognisedFile mail_file(const converter::MailSystemLayout& layout) {
  RecognisedFile file;
  file.kind = FileKind::kMailSystem;
  file.kind_name = "Mail.Sys";
  file.layout = layout.name;
  file.mail = &layout;
  return file;
}

}  // namespace

// Either `file` is set and `problem` is empty, or the reverse. The order of the tests matters, as
// the first match wins.
Recognition recognise(std::string_view bytes) {
  using converter::kControlRecord16;
  using converter::kControlRecord32;
  if (bytes.size() == converter::kMailSystem32.size)
    return {mail_file(converter::kMailSystem32), {}};
  if (bytes.size() == converter::kMailSystem16.size)
    return {mail_file(converter::kMailSystem16), {}};
  if (bytes.size() == kControlRecord16.size) return {control_file(kControlRecord16), {}};

  // Decoded before the 32-bit record size is tested, because that test needs to know whether the
  // bytes also form a language file.
  compiler::LanguageFileDecoding language = compiler::decode_language_file(bytes);
  // A language file can have the size of a 32-bit Corvane.Prm too; the
  // record's version byte and the reserved byte behind it then decide.
  if (bytes.size() == kControlRecord32.size &&
      (!language.file || (bytes[converter::kVersionOffset] == converter::kControlRecordVersion &&
                          bytes[converter::kVersionOffset + 1] == 0))) {
    // Bytes of this size that do not decode as a language file end up here whatever their version
    // byte holds.
    return {control_file(kControlRecord32), {}};
  }
  if (!language.file) {
    return {std::nullopt,
            "not a Corvane.Prm, Mail.Sys or compiled language file: " + language.problem};
  }
  RecognisedFile file;
  file.kind = FileKind::kLanguageFile;
  file.kind_name = "compiled language file";
  file.layout = "common";
  file.language = std::move(language.file);
  return {std::move(file), {}};
}

std::string describe_kind(const RecognisedFile& file) {
  if (file.kind == FileKind::kLanguageFile) return "a compiled language file";
  return std::string("a ") + file.kind_name + " in the " + file.layout + " layout";
}

}  // namespace cvtool
