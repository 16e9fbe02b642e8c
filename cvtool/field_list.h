// Every field of a recognised file, with its offset and its meaning, in the
// one form that `show` prints (as text or JSON) and `diff` compares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "file_kind.h"

namespace cvtool {

struct Field {
  std::size_t offset = 0;
  std::string name;   // "address_table[0]", "message[12]", "product[7]"
  std::string value;  // as printed
  std::string json;   // the value as JSON
  std::string note;   // what the field means or what is odd about it; may be empty
  std::string raw;    // what two files must agree on for the field to be the same
  // Consecutive fields of one run with the same value and note print as one
  // line, "product[2-255]"; `index` numbers them.
  std::string run;
  int index = 0;
};

// What a caller needs of each field besides its offset, name, value and
// note: the JSON and the compared bytes of thousands of entries cost more
// than the rest, so each is made only when asked for.
struct FieldUse {
  bool json = true;
  bool raw = true;
};

// Takes the fields of a file one at a time, in offset order as `show`
// prints them. A language file has thousands, so they are handed over one by
// one instead of in a list, and the field handed over is refilled for the
// next one: a sink copies what it keeps.
class FieldSink {
 public:
  // Sees each field first with only its offset, run, index and compared
  // bytes (and its name, but for a table entry), and says whether to make
  // the rest and take it: comparing two files passes over the equal fields
  // before their names and texts are made.
  virtual bool wants(const Field& field) {
    static_cast<void>(field);
    return true;
  }
  virtual void take(const Field& field) = 0;

 protected:
  ~FieldSink() = default;
};

// Gives a field made whole at once to `sink`, if it wants it.
inline void offer(FieldSink& sink, const Field& field) {
  if (sink.wants(field)) sink.take(field);
}

void list_fields(const RecognisedFile& file, std::string_view bytes, FieldUse use, FieldSink& sink);
// The same, collected in a list.
std::vector<Field> list_fields(const RecognisedFile& file, std::string_view bytes,
                               FieldUse use = {});

// Whether two files give fields of the same names in the same order: files
// of one kind and layout whose tables have the same lengths.
bool same_field_names(const RecognisedFile& a, const RecognisedFile& b);
bool same_language_field_names(const compiler::LanguageFile& a, const compiler::LanguageFile& b);

void control_record_fields(const converter::ControlRecordLayout& layout, std::string_view bytes,
                           FieldSink& sink);
void mail_system_fields(const converter::MailSystemLayout& layout, std::string_view bytes,
                        FieldSink& sink);
void language_file_fields(const compiler::LanguageFile& file, std::string_view bytes, FieldUse use,
                          FieldSink& sink);

// A field of reserved bytes: "zero", or how many are not.
Field reserved_field(std::size_t offset, std::string_view bytes);

// An integer field.
Field number_field(std::size_t offset, std::string name, long long value, std::string note,
                   std::string_view raw);

// Refills `field` as entry `index` of `table`, with nothing else in it yet,
// not even its name. A `grouped` entry is a member of the run `table`;
// others stand on their own lines.
void start_table_field(Field& field, std::size_t offset, std::string_view table, int index,
                       bool grouped);
// Names such an entry "table[index]", once a sink wants it.
void name_table_field(Field& field, std::string_view table);

}  // namespace cvtool
