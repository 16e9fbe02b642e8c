// Every field of a recognised file, each described once by its offset, its
// name, what it means and a typed value; `show` prints them (as text or
// JSON, see field_format.h) and `diff` compares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cvtool/inspect/file_kind.h"

namespace cvtool {

// What a field holds. The views point into the file's bytes, or into
// storage that lasts as long as the call that hands the field over.
struct FieldValue {
  enum class Kind : std::uint8_t {
    kNumber,         // number
    kAddress,        // zone:net/node.point in parts[0..3]
    kNetNode,        // net/node in parts[1..2]: an address of Mail.Sys, without zone or point
    kReference,      // a text reference of Corvane.Prm: present or absent; number
    kPath,           // a DOS path array: text before its zero byte; ending
    kFixupText,      // the text a fixup leads to: number = fixup, text when present
    kProductString,  // a string of the product characters: number = where, codes
    kRemap,          // a remap entry: parts[0] first, parts[1] second, as in the source
    kAnsi,           // an ANSI entry: number = code, text
    kReserved,       // reserved bytes: number = size, parts[0] not zero, parts[1] the first
  };
  // How a path or product string ends.
  enum class Ending : std::uint8_t { kZero, kNoZero, kBytesBehindZero };

  Kind kind = Kind::kNumber;
  Ending ending = Ending::kZero;
  bool present = true;  // kFixupText: whether the fixup leads to a text
  bool inside = true;   // kFixupText without text: whether the fixup lies inside `section`
  long long number = 0;
  long long parts[4] = {0, 0, 0, 0};
  std::string_view text;
  std::string_view codes;      // kProductString: "0-2, 7", the codes that lead to it
  const char* section = "";    // kFixupText: "message characters", "product characters"
  std::size_t code_count = 0;  // kProductString: how many codes lead to it
};

struct Field {
  std::size_t offset = 0;
  const char* name = "";  // "version", or the table of an entry: "message"
  int index = -1;         // an entry's number in its table, "message[12]"; -1 for none
  // Equal neighbours of a grouped table print as one line, "product[2-255]".
  bool grouped = false;
  const char* meaning = "";  // what the field means; the value adds what is odd about it
  FieldValue value;
  // The entry of the record's address table that the field holds or holds a
  // part of, -1 for none: `diff` tells such fields' changes as the address
  // list's (address_list.h).
  int address_entry = -1;
  // What two files must agree on for the field to be the same: mostly its
  // bytes; for a text reference the word "present" or "absent", as its
  // number means something only to the run that wrote it; for a product
  // string its text, a zero byte and the codes that lead to it.
  std::string_view comparison_key;
};

// Takes the fields of a file one at a time. A language file has thousands:
// made on the spot and handed over, they take no memory of their own, and a
// list of them costs more in fresh pages than formatting them all does.
class FieldVisitor {
 public:
  // `field` and what it views outside the file's bytes last for this call.
  virtual void visit(const Field& field) = 0;

 protected:
  ~FieldVisitor() = default;
};

// Hands every field of `file` to `visitor`, in offset order as `show`
// prints them.
void list_fields(const RecognisedFile& file, std::string_view bytes, FieldVisitor& visitor);

// The same with a callable, `visit(const Field&)`.
template <typename Visit>
void for_each_field(const RecognisedFile& file, std::string_view bytes, Visit&& visit) {
  struct Adapter final : FieldVisitor {
    explicit Adapter(Visit& to) : to_(to) {}
    void visit(const Field& field) override { to_(field); }
    Visit& to_;
  } adapter(visit);
  list_fields(file, bytes, adapter);
}

// Whether two files give fields of the same names in the same order: files
// of one kind and layout whose tables have the same lengths.
bool same_field_names(const RecognisedFile& a, const RecognisedFile& b);
bool same_language_field_names(const compiler::LanguageFile& a, const compiler::LanguageFile& b);

void control_record_fields(const converter::ControlRecordLayout& layout, std::string_view bytes,
                           FieldVisitor& visitor);
void mail_system_fields(const converter::MailSystemLayout& layout, std::string_view bytes,
                        FieldVisitor& visitor);
void language_file_fields(const compiler::LanguageFile& file, std::string_view bytes,
                          FieldVisitor& visitor);

// A field of reserved bytes.
Field reserved_field(std::size_t offset, std::string_view bytes);

// The names of the fields that hold only whether a text is present (the text
// references of Corvane.Prm), in field order.
std::vector<std::string> presence_only_fields(const RecognisedFile& file, std::string_view bytes);

// An integer field.
Field number_field(std::size_t offset, const char* name, long long value, const char* meaning,
                   std::string_view bytes);

}  // namespace cvtool
