#include "field_list.h"

namespace cvtool {

std::vector<Field> list_fields(const RecognisedFile& file, std::string_view bytes, FieldUse use) {
  switch (file.kind) {
    case FileKind::kControlRecord: return control_record_fields(*file.control, bytes);
    case FileKind::kMailSystem: return mail_system_fields(*file.mail, bytes);
    case FileKind::kLanguageFile: return language_file_fields(*file.language, bytes, use);
  }
  return {};
}

Field reserved_field(std::size_t offset, std::string_view bytes) {
  Field field;
  field.offset = offset;
  field.name = "reserved";
  field.raw = std::string(bytes);
  std::size_t set = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0' && set++ == 0) first = offset + i;
  }
  const std::string size = std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
  if (set == 0) {
    field.value = "zero";
    field.note = size;
    field.json = "{\"size\":" + std::to_string(bytes.size()) + ",\"not_zero\":0}";
  } else {
    field.value = "not zero";
    field.note =
        size + ", " + std::to_string(set) + " not zero, the first at " + std::to_string(first);
    field.json = "{\"size\":" + std::to_string(bytes.size()) +
                 ",\"not_zero\":" + std::to_string(set) + ",\"first\":" + std::to_string(first) +
                 "}";
  }
  return field;
}

Field number_field(std::size_t offset, std::string name, long long value, std::string note,
                   std::string_view raw) {
  Field field;
  field.offset = offset;
  field.name = std::move(name);
  field.value = std::to_string(value);
  field.json = field.value;
  field.note = std::move(note);
  field.raw = std::string(raw);
  return field;
}

Field run_field(std::size_t offset, const std::string& run, int index) {
  Field field;
  field.offset = offset;
  const std::string number = std::to_string(index);
  field.name.reserve(run.size() + number.size() + 2);
  field.name += run;
  field.name += '[';
  field.name += number;
  field.name += ']';
  field.run = run;
  field.index = index;
  return field;
}

}  // namespace cvtool
