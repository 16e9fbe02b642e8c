/*
 * Turns a recognised file into fields and supplies the helpers that build them. The file's kind
 * selects one of three listers, which hand their fields to a sink; the overload returning a vector
 * runs the same path with a sink that collects. Reserved and number fields are built whole,
 * whereas a table entry is started first and named later, in a Field that is reused.
 */
#include "field_list.h"

#include <charconv>

namespace cvtool {

void list_fields(const RecognisedFile& file, std::string_view bytes, FieldUse use,
                 FieldSink& sink) {
  switch (file.kind) {
    case FileKind::kControlRecord: return control_record_fields(*file.control, bytes, sink);
    case FileKind::kMailSystem: return mail_system_fields(*file.mail, bytes, sink);
    case FileKind::kLanguageFile: return language_file_fields(*file.language, bytes, use, sink);
  }
}

std::vector<Field> list_fields(const RecognisedFile& file, std::string_view bytes, FieldUse use) {
  struct Collector : FieldSink {
    std::vector<Field> fields;
    void take(const Field& field) override { fields.push_back(field); }
  } collector;
  list_fields(file, bytes, use, collector);
  // The move is needed: a member of a local object is not moved implicitly on return, so the whole
  // list would be copied.
  return std::move(collector.fields);
}

bool same_field_names(const RecognisedFile& a, const RecognisedFile& b) {
  // The string_view makes this a comparison of the layouts' characters rather than of pointers.
  if (a.kind != b.kind || std::string_view(a.layout) != b.layout) return false;
  // A record of one layout always has the same fields.
  if (a.kind != FileKind::kLanguageFile) return true;
  return same_language_field_names(*a.language, *b.language);
}

// `first` is an offset in the file, not in the span: bytes 00 00 05 01 at offset 100 give "4
// bytes, 2 not zero, the first at 102". An empty span reads as "zero" with "0 bytes".
Field reserved_field(std::size_t offset, std::string_view bytes) {
  Field field;
  field.offset = offset;
  field.name = "reserved";
  field.raw = std::string(bytes);
  std::size_t set = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // `set` is incremented only for a nonzero byte, and `first` is stored only while the old count
    // was 0.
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

void start_table_field(Field& field, std::size_t offset, std::string_view table, int index,
                       bool grouped) {
  // Made afresh for each of thousands of table entries: nothing is
  // allocated once the strings have room, and the run's name is kept while
  // it stays.
  field.offset = offset;
  field.index = index;
  if (!grouped) {
    // An empty run name keeps group_runs from joining this entry to its neighbours.
    field.run.clear();
  } else if (field.run != table) {
    field.run.assign(table);
  }
  field.name.clear();
  field.value.clear();
  field.json.clear();
  field.note.clear();
  field.raw.clear();
}

// Reads `field.index`, so start_table_field must have run for this entry. Sixteen characters hold
// any 32-bit int, sign included, which is why the to_chars result is not checked for an error.
void name_table_field(Field& field, std::string_view table) {
  char number[16];
  char* const end = std::to_chars(number, number + sizeof number, field.index).ptr;
  field.name.assign(table);
  field.name += '[';
  field.name.append(number, static_cast<std::size_t>(end - number));
  field.name += ']';
}

}  // namespace cvtool
