/*
 * Sends a recognised file to the function that knows its fields, and answers questions about those
 * fields without keeping a list of them. Each field is built, handed to the visitor and dropped,
 * so a caller copies what it wants to keep. The two makers at the end fill in fields that need no
 * table index.
 */
#include "cvtool/inspect/field_list.h"

namespace cvtool {

// The kind decides which member is followed, so the matching pointer or optional must be set.
void list_fields(const RecognisedFile& file, std::string_view bytes, FieldVisitor& visitor) {
  switch (file.kind) {
    case FileKind::kControlRecord: return control_record_fields(*file.control, bytes, visitor);
    case FileKind::kMailSystem: return mail_system_fields(*file.mail, bytes, visitor);
    case FileKind::kLanguageFile: return language_file_fields(*file.language, bytes, visitor);
  }
}

bool same_field_names(const RecognisedFile& a, const RecognisedFile& b) {
  if (a.kind != b.kind || std::string_view(a.layout) != b.layout) return false;
  // A record of one layout always has the same fields.
  if (a.kind != FileKind::kLanguageFile) return true;
  return same_language_field_names(*a.language, *b.language);
}

std::vector<std::string> presence_only_fields(const RecognisedFile& file, std::string_view bytes) {
  std::vector<std::string> names;
  // A language file has thousands of fields and holds its texts.
  if (file.kind == FileKind::kLanguageFile) return names;
  for_each_field(file, bytes, [&](const Field& field) {
    if (field.value.kind == FieldValue::Kind::kReference) names.push_back(field.name);
  });
  return names;
}

Field reserved_field(std::size_t offset, std::string_view bytes) {
  Field field;
  field.offset = offset;
  field.name = "reserved";
  field.comparison_key = bytes;
  field.value.kind = FieldValue::Kind::kReserved;
  field.value.number = static_cast<long long>(bytes.size());
  long long set = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The counter goes up only for bytes that are not zero, so `first` is set once. With offset 10
    // and bytes 0 0 5 0 1 the count ends at 2 and `first` at 12, an offset in the file.
    if (bytes[i] != '\0' && set++ == 0) first = offset + i;
  }
  field.value.parts[0] = set;
  field.value.parts[1] = static_cast<long long>(first);
  return field;
}

// The kind stays at its default, kNumber, and the index at -1.
Field number_field(std::size_t offset, const char* name, long long value, const char* meaning,
                   std::string_view bytes) {
  Field field;
  field.offset = offset;
  field.name = name;
  field.value.number = value;
  field.meaning = meaning;
  field.comparison_key = bytes;
  return field;
}

}  // namespace cvtool
