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

// What a caller needs of each field besides offset, name, value and note:
// building the JSON and the compared bytes of thousands of entries costs
// more than the rest.
struct FieldUse {
  bool json = true;
  bool raw = true;
};

std::vector<Field> list_fields(const RecognisedFile& file, std::string_view bytes,
                               FieldUse use = {});

std::vector<Field> control_record_fields(const converter::ControlRecordLayout& layout,
                                         std::string_view bytes);
std::vector<Field> mail_system_fields(const converter::MailSystemLayout& layout,
                                      std::string_view bytes);
std::vector<Field> language_file_fields(const compiler::LanguageFile& file, std::string_view bytes,
                                        FieldUse use = {});

// A field of reserved bytes: "zero", or how many are not.
Field reserved_field(std::size_t offset, std::string_view bytes);

// An integer field.
Field number_field(std::size_t offset, std::string name, long long value, std::string note,
                   std::string_view raw);

// "name[index]" as a run member.
Field run_field(std::size_t offset, const std::string& run, int index);

}  // namespace cvtool
