// The one text form and the one JSON form of a field, shared by `show` and
// `diff`. Each appends to one output buffer, so that thousands of fields
// make no string of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cvtool/inspect/field_list.h"

namespace cvtool {

// "address_table[3]", or "product[2-255]" up to `last_index` for a run.
void append_field_name(std::string& out, const Field& field);
void append_run_name(std::string& out, const Field& first, int last_index);
std::string field_name(const Field& field);

// The value as text: "2:250/101.0", "present", "C:\Mailer\", "zero".
void append_value_text(std::string& out, const Field& field);
// What the field means and what is odd about it; appends nothing when there
// is nothing to say.
void append_note_text(std::string& out, const Field& field);
// The value as JSON: a number, a string or an object.
void append_value_json(std::string& out, const Field& field);

// The one line that says which fields hold only whether a text is present
// (presence_only_fields), so that a changed text is no difference; nothing
// when there are none.
void append_presence_note_line(std::string& out, const std::vector<std::string>& names);
// The same as a JSON object: {"fields":[...],"note":"..."}.
void append_presence_note_json(std::string& out, const std::vector<std::string>& names);

// Whether the two print the same value and note.
bool same_shown(const Field& a, const Field& b);

// The line of a field: the offset and the name each in a column of its
// own, the value, and the note in parentheses. A run of a grouped table's
// equal fields takes one line up to `last_index`.
void append_field_line(std::string& out, const Field& field, int last_index);
// The same for a value and note made elsewhere.
std::string field_line(std::size_t offset, std::string_view name, std::string_view value,
                       std::string_view note);

}  // namespace cvtool
