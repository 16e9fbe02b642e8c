/*
 * Turns one field at a time into the text line or the JSON value that gets printed. The appenders
 * write at the end of the caller's buffer and keep what is already there, so a line comes from
 * calling the parts in column order: offset, name, value, note. Value, note and JSON are separate
 * switches over the value's kind, which decides what `number`, `parts` and the other members mean.
 * same_shown compares what the two text switches read, so a member newly printed by them has to be
 * compared there too.
 */
#include "cvtool/inspect/field_format.h"

#include <charconv>
#include <cstring>

#include "cvtool/display_text.h"

namespace cvtool {

namespace {

// Appends a literal without measuring it first: thousands of lines are made
// of such pieces.
template <std::size_t N>
void put(std::string& out, const char (&literal)[N]) {
  // N counts the literal's closing zero byte, which must not reach the output.
  out.append(literal, N - 1);
}

using Kind = FieldValue::Kind;
using Ending = FieldValue::Ending;

void append_number(std::string& out, long long value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room. It writes no zero byte, hence the length taken from its end pointer.
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// "1b 2d00": the number in hexadecimal without leading zeros.
void append_hex(std::string& out, unsigned long long value, int least_digits = 1) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[16];
  char* const end = digits + sizeof digits;
  char* at = end;
  // The digits come out lowest first and so fill the array from its end. Testing after the body
  // gives 0 its one digit, and `least_digits` keeps zeros coming: 0x41 with 4 becomes "0041". The
  // array holds 16 digits, so `least_digits` must not exceed that.
  do {
    *--at = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0 || end - at < least_digits);
  out.append(at, static_cast<std::size_t>(end - at));
}

// The columns of a field line: the offset right-aligned, the name
// left-aligned, each with two blanks behind it.
constexpr std::size_t kOffsetColumns = 6;
constexpr std::size_t kNameColumns = 22;

void append_offset_column(std::string& out, std::size_t offset) {
  char number[24];
  const std::size_t digits =
      static_cast<std::size_t>(std::to_chars(number, number + sizeof number, offset).ptr - number);
  // 1234 gets two blanks before it. An offset of more than six digits is not cut but pushes the
  // rest of its line to the right.
  if (digits < kOffsetColumns) out.append(kOffsetColumns - digits, ' ');
  out.append(number, digits);
  put(out, "  ");
}

// Pads the name that starts at `name_start` to its column.
void end_name_column(std::string& out, std::size_t name_start) {
  // The name is already in the buffer, so its width is whatever was added since `name_start`.
  // "message[12]" has 11 characters and gets 11 blanks and then the two; a name wider than the
  // column keeps just the two.
  const std::size_t name_size = out.size() - name_start;
  if (name_size < kNameColumns) out.append(kNameColumns - name_size, ' ');
  put(out, "  ");
}

// {"fixup":12,"text":"..."}
void append_fixup_json(std::string& out, long long fixup, const std::string_view* text) {
  put(out, "{\"fixup\":");
  append_number(out, fixup);
  put(out, ",\"text\":");
  // A null pointer means that the fixup leads to no text and gives null; an empty text is still a
  // string.
  if (text != nullptr) {
    append_json_string(out, *text);
  } else {
    put(out, "null");
  }
  out += '}';
}

}  // namespace

void append_field_name(std::string& out, const Field& field) {
  out += field.name;
  if (field.index < 0) return;
  out += '[';
  append_number(out, field.index);
  out += ']';
}

void append_run_name(std::string& out, const Field& first, int last_index) {
  // A run of one is named like a single field. This also covers a field without an index, as long
  // as the caller passes its own -1 as `last_index`; another number would put the -1 in brackets.
  if (last_index == first.index) return append_field_name(out, first);
  out += first.name;
  out += '[';
  append_number(out, first.index);
  out += '-';
  append_number(out, last_index);
  out += ']';
}

std::string field_name(const Field& field) {
  std::string name;
  append_field_name(name, field);
  return name;
}

void append_value_text(std::string& out, const Field& field) {
  const FieldValue& value = field.value;
  switch (value.kind) {
    case Kind::kNumber: append_number(out, value.number); return;
    case Kind::kAddress:
      append_number(out, value.parts[0]);
      out += ':';
      append_number(out, value.parts[1]);
      out += '/';
      append_number(out, value.parts[2]);
      out += '.';
      append_number(out, value.parts[3]);
      return;
    case Kind::kNetNode:
      append_number(out, value.parts[1]);
      out += '/';
      append_number(out, value.parts[2]);
      return;
    case Kind::kReference: value.number != 0 ? put(out, "present") : put(out, "absent"); return;
    case Kind::kPath: append_quoted_path(out, value.text); return;
    case Kind::kFixupText:
      // The flag decides, not the size of the text, since a fixup may lead to an empty text.
      if (value.present) {
        append_quoted_bytes(out, value.text);
      } else {
        put(out, "(none)");
      }
      return;
    case Kind::kProductString: append_quoted_bytes(out, value.text); return;
    case Kind::kRemap:
      append_hex(out, static_cast<unsigned long long>(value.parts[0]));
      out += ' ';
      append_hex(out, static_cast<unsigned long long>(value.parts[1]));
      return;
    case Kind::kAnsi:
      // Four digits at least, so code 27 prints as "001b".
      append_hex(out, static_cast<unsigned long long>(value.number), 4);
      out += ' ';
      append_quoted_bytes(out, value.text);
      return;
    case Kind::kReserved: value.parts[0] == 0 ? put(out, "zero") : put(out, "not zero"); return;
  }
}

void append_note_text(std::string& out, const Field& field) {
  const FieldValue& value = field.value;
  // The meaning goes first and the switch adds to it without a separator. Path notes therefore
  // start with a comma, while fixup, length and reserved notes start with a word or number and
  // rely on their fields having an empty meaning.
  out += field.meaning;
  switch (value.kind) {
    case Kind::kNumber:
    case Kind::kAddress:
    case Kind::kNetNode:
    case Kind::kReference:
    case Kind::kRemap: return;
    case Kind::kPath:
      if (value.ending == Ending::kNoZero) put(out, ", no zero byte ends it");
      if (value.ending == Ending::kBytesBehindZero)
        put(out, ", bytes behind its zero byte not zero");
      return;
    case Kind::kFixupText:
      put(out, "fixup ");
      append_number(out, value.number);
      if (!value.present) {
        // `inside` tells the two failures apart: the fixup points into the section but its text
        // never ends, or it points beyond the section or is negative.
        out += value.inside ? ": no zero byte before the end of the " : " lies outside the ";
        out += value.section;
      }
      return;
    case Kind::kProductString:
      put(out, "fixup ");
      append_number(out, value.number);
      put(out, ", ");
      // `codes` is already a list with ranges, so the count is needed to choose the word: "0-2, 7"
      // stands for four codes and gives "codes 0-2, 7". Without a code the list is empty and adds
      // nothing.
      out += value.code_count == 0 ? "no code" : (value.code_count == 1 ? "code " : "codes ");
      out += value.codes;
      if (value.ending == Ending::kNoZero) put(out, ", no zero byte ends it");
      return;
    case Kind::kAnsi:
      put(out, "length ");
      append_number(out, static_cast<long long>(value.text.size()));
      return;
    case Kind::kReserved:
      append_number(out, value.number);
      value.number == 1 ? put(out, " byte") : put(out, " bytes");
      if (value.parts[0] != 0) {
        put(out, ", ");
        append_number(out, value.parts[0]);
        put(out, " not zero, the first at ");
        append_number(out, value.parts[1]);
      }
      return;
  }
}

void append_value_json(std::string& out, const Field& field) {
  const FieldValue& value = field.value;
  switch (value.kind) {
    case Kind::kNumber: append_number(out, value.number); return;
    case Kind::kAddress:
      put(out, "{\"zone\":");
      append_number(out, value.parts[0]);
      put(out, ",\"net\":");
      append_number(out, value.parts[1]);
      put(out, ",\"node\":");
      append_number(out, value.parts[2]);
      put(out, ",\"point\":");
      append_number(out, value.parts[3]);
      out += '}';
      return;
    case Kind::kNetNode:
      put(out, "{\"net\":");
      append_number(out, value.parts[1]);
      put(out, ",\"node\":");
      append_number(out, value.parts[2]);
      out += '}';
      return;
    case Kind::kReference:
      // Both pieces leave the object open, as the reference number follows in either case.
      value.number != 0 ? put(out, "{\"present\":true") : put(out, "{\"present\":false");
      put(out, ",\"reference\":");
      append_number(out, value.number);
      out += '}';
      return;
    case Kind::kPath: append_json_string(out, value.text); return;
    case Kind::kFixupText:
      append_fixup_json(out, value.number, value.present ? &value.text : nullptr);
      return;
    case Kind::kProductString: append_fixup_json(out, value.number, &value.text); return;
    // JSON has no hexadecimal numbers, so the entry shown as "1b 2d00" in text appears here as 27
    // and 11520.
    case Kind::kRemap:
      put(out, "{\"first\":");
      append_number(out, value.parts[0]);
      put(out, ",\"second\":");
      append_number(out, value.parts[1]);
      out += '}';
      return;
    case Kind::kAnsi:
      put(out, "{\"code\":");
      append_number(out, value.number);
      put(out, ",\"text\":");
      append_json_string(out, value.text);
      out += '}';
      return;
    case Kind::kReserved:
      put(out, "{\"size\":");
      append_number(out, value.number);
      put(out, ",\"not_zero\":");
      append_number(out, value.parts[0]);
      // `first` is an offset only when some byte is not zero; otherwise the key is left out.
      if (value.parts[0] != 0) {
        put(out, ",\"first\":");
        append_number(out, value.parts[1]);
      }
      out += '}';
      return;
  }
}

namespace {

// An array and not a pointer, because put takes the length from the type. The JSON form sets it
// between quotes without escaping, so it must hold no quote, backslash or control character.
constexpr char kPresenceOnly[] =
    "hold only whether their text is present, not the text: a changed text is no difference";

}  // namespace

void append_presence_note_line(std::string& out, const std::vector<std::string>& names) {
  if (names.empty()) return;
  put(out, "note: ");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names read "a, b and c": the last one takes the "and", those between take a comma.
    if (i > 0) i + 1 == names.size() ? put(out, " and ") : put(out, ", ");
    out += names[i];
  }
  out += ' ';
  put(out, kPresenceOnly);
  out += '\n';
}

void append_presence_note_json(std::string& out, const std::vector<std::string>& names) {
  // Unlike the text line, this writes an object even without names, with an empty array, so the
  // JSON around it stays valid.
  put(out, "{\"fields\":[");
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    append_json_string(out, names[i]);
  }
  put(out, "],\"note\":\"");
  put(out, kPresenceOnly);
  put(out, "\"}");
}

// Offset, name and index are left out, since neighbours in a table differ in them by nature. The C
// strings are compared by their characters, as equal texts need not share an address.
bool same_shown(const Field& a, const Field& b) {
  const FieldValue& x = a.value;
  const FieldValue& y = b.value;
  return x.kind == y.kind && x.ending == y.ending && x.present == y.present &&
         x.inside == y.inside && x.number == y.number &&
         std::memcmp(x.parts, y.parts, sizeof x.parts) == 0 && x.text == y.text &&
         x.codes == y.codes && x.code_count == y.code_count &&
         std::strcmp(x.section, y.section) == 0 && std::strcmp(a.meaning, b.meaning) == 0;
}

void append_field_line(std::string& out, const Field& field, int last_index) {
  append_offset_column(out, field.offset);
  const std::size_t name_start = out.size();
  append_run_name(out, field, last_index);
  end_name_column(out, name_start);
  append_value_text(out, field);
  put(out, "  (");
  const std::size_t note_start = out.size();
  append_note_text(out, field);
  // The opening "  (" was written before it was known whether a note follows. If none did, its
  // three characters are taken back; the 3 has to match that literal.
  if (out.size() == note_start) {
    out.resize(note_start - 3);
  } else {
    out += ')';
  }
  out += '\n';
}

std::string field_line(std::size_t offset, std::string_view name, std::string_view value,
                       std::string_view note) {
  std::string line;
  append_offset_column(line, offset);
  line += name;
  // The name was added last, so this is where it starts, even behind an offset wider than its
  // column.
  end_name_column(line, line.size() - name.size());
  line += value;
  if (!note.empty()) {
    line += "  (";
    line += note;
    line += ')';
  }
  line += '\n';
  return line;
}

}  // namespace cvtool
