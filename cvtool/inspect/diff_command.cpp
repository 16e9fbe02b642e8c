#include "cvtool/inspect/diff_command.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cvtool/command_line.h"
#include "cvtool/display_text.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/file_loading.h"
#include "cvtool/inspect/address_list.h"
#include "cvtool/inspect/field_format.h"

namespace cvtool {

namespace {

// A field of one file as a difference line shows it, made whole: only the
// fields that differ are, and they outlive the call that handed them over.
struct ShownField {
  std::size_t offset = 0;
  const char* table = "";  // the field's name, or the table of an entry
  int index = -1;
  bool grouped = false;
  int address_entry = -1;
  std::string name;   // "message[12]"
  std::string value;  // as text
  std::string note;
  std::string json;            // the value as JSON
  std::string comparison_key;  // Field::comparison_key, kept
};

ShownField shown_field(const Field& field) {
  ShownField shown;
  shown.offset = field.offset;
  shown.table = field.name;
  shown.index = field.index;
  shown.grouped = field.grouped;
  shown.address_entry = field.address_entry;
  append_field_name(shown.name, field);
  append_value_text(shown.value, field);
  append_note_text(shown.note, field);
  append_value_json(shown.json, field);
  shown.comparison_key = field.comparison_key;
  return shown;
}

// One field of either file, and its counterpart by name in the other.
struct Pair {
  const ShownField* a = nullptr;
  const ShownField* b = nullptr;
  const ShownField& any() const { return a != nullptr ? *a : *b; }
};

// The value as a difference line shows it; the note only where the notes
// differ too (a message whose text stayed but whose fixup moved).
std::string shown_value(const ShownField* field, const ShownField* other) {
  if (field == nullptr) return "(none)";
  if (other != nullptr && other->note != field->note && !field->note.empty()) {
    return field->value + " (" + field->note + ")";
  }
  return field->value;
}

// Names a field by its name and how many fields of that name come before
// it, so the reserved spans of a record pair up in order.
std::vector<std::string> keys_of(const std::vector<ShownField>& fields) {
  std::map<std::string, int> seen;
  std::vector<std::string> keys;
  for (const ShownField& field : fields) {
    keys.push_back(field.name + "#" + std::to_string(seen[field.name]++));
  }
  return keys;
}

// The fields of both lists by name, in A's order, with the fields only B has
// where B has them.
std::vector<Pair> pair_fields(const std::vector<ShownField>& a, const std::vector<ShownField>& b) {
  const std::vector<std::string> a_keys = keys_of(a);
  const std::vector<std::string> b_keys = keys_of(b);
  std::map<std::string, std::size_t> b_position;
  for (std::size_t i = 0; i < b.size(); ++i) b_position.emplace(b_keys[i], i);
  std::map<std::string, bool> in_a;
  for (const std::string& key : a_keys) in_a[key] = true;

  std::vector<Pair> pairs;
  std::size_t next_b = 0;
  auto flush_b_until = [&](std::size_t end) {
    for (; next_b < end; ++next_b) {
      if (!in_a.count(b_keys[next_b])) pairs.push_back({nullptr, &b[next_b]});
    }
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ShownField& field = a[i];
    const auto found = b_position.find(a_keys[i]);
    if (found == b_position.end()) {
      pairs.push_back({&field, nullptr});
      continue;
    }
    if (found->second >= next_b) {
      flush_b_until(found->second);
      next_b = found->second + 1;
    }
    pairs.push_back({&field, &b[found->second]});
  }
  flush_b_until(b.size());
  return pairs;
}

// The comparison keys of every field of one file, end to end in one buffer:
// all that the first look at two files of the same field names needs.
class ComparisonKeys final : public FieldVisitor {
 public:
  // Room taken once for the bytes of a file of `size` bytes, so that growing
  // never copies them: they come to about its size, and a table entry takes
  // four bytes or more.
  explicit ComparisonKeys(std::size_t size) {
    bytes_.reserve(size + size / 4);
    ends_.reserve(size / 4 + 64);
  }

  void visit(const Field& field) override {
    bytes_ += field.comparison_key;
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }

  std::size_t size() const { return ends_.size(); }
  std::string_view key(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // a file's fields hold far less than 4 GB
};

// What differs between two files: pairs of fields.
struct Differences {
  std::vector<ShownField> a_fields;
  std::vector<ShownField> b_fields;
  std::vector<Pair> pairs;  // point into the two lists
  // Where the files first differ in bytes that no field covers (behind a
  // message's zero byte that no fixup reaches), when nothing else differs.
  std::optional<std::size_t> uncovered;
  // The address lists of two records and what turns A's into B's; the
  // entries these tell of are no pairs.
  std::optional<AddressList> a_addresses;
  std::optional<AddressList> b_addresses;
  std::vector<AddressChange> address_changes;
  // The fields that hold only whether a text is present, for the note that
  // says so; `diff` alone gives it, not difference_lines().
  std::vector<std::string> presence_only;

  bool empty() const { return pairs.empty() && !uncovered && address_changes.empty(); }
};

// Tells the changes of two records' address tables as changes of the lists
// of addresses, and leaves out the pairs of entries that these tell of.
void find_address_changes(const RecognisedFile& a, std::string_view a_bytes,
                          const RecognisedFile& b, std::string_view b_bytes, Differences& found) {
  found.a_addresses = address_list(a, a_bytes);
  found.b_addresses = address_list(b, b_bytes);
  if (!found.a_addresses || !found.b_addresses) return;
  found.address_changes =
      address_changes(listed_addresses(*found.a_addresses), listed_addresses(*found.b_addresses));
  // An entry that is no address on either side, one behind the end of the
  // list, is still compared as a field.
  std::erase_if(found.pairs, [&](const Pair& pair) {
    const int entry = pair.any().address_entry;
    return entry >= 0 && found.a_addresses->told_by_list(entry) &&
           found.b_addresses->told_by_list(entry);
  });
}

// Files whose tables have the same lengths have the same field names in the
// same order and pair up by position: their comparison keys show which fields
// differ, and only those are then made whole. False when the files turn out
// to have different numbers of fields after all.
bool pair_by_position(const RecognisedFile& a, std::string_view a_bytes, const RecognisedFile& b,
                      std::string_view b_bytes, Differences& found) {
  ComparisonKeys a_keys(a_bytes.size());
  list_fields(a, a_bytes, a_keys);
  std::vector<std::size_t> positions;  // of the fields that differ
  std::size_t next = 0;
  for_each_field(b, b_bytes, [&](const Field& field) {
    if (next >= a_keys.size() || a_keys.key(next) != field.comparison_key) {
      positions.push_back(next);
      found.b_fields.push_back(shown_field(field));
    }
    ++next;
  });
  if (next != a_keys.size()) {
    found.b_fields.clear();
    return false;
  }
  std::size_t position = 0;
  std::size_t wanted = 0;
  for_each_field(a, a_bytes, [&](const Field& field) {
    if (wanted < positions.size() && positions[wanted] == position++) {
      found.a_fields.push_back(shown_field(field));
      ++wanted;
    }
  });
  for (std::size_t i = 0; i < found.a_fields.size(); ++i) {
    found.pairs.push_back({&found.a_fields[i], &found.b_fields[i]});
  }
  return true;
}

void find_differences(const RecognisedFile& a, std::string_view a_bytes, const RecognisedFile& b,
                      std::string_view b_bytes, Differences& found) {
  if (a_bytes == b_bytes) return;
  if (!same_field_names(a, b) || !pair_by_position(a, a_bytes, b, b_bytes, found)) {
    // Every field made whole and paired by name.
    for_each_field(a, a_bytes,
                   [&](const Field& field) { found.a_fields.push_back(shown_field(field)); });
    for_each_field(b, b_bytes,
                   [&](const Field& field) { found.b_fields.push_back(shown_field(field)); });
    for (const Pair& pair : pair_fields(found.a_fields, found.b_fields)) {
      if (pair.a == nullptr || pair.b == nullptr ||
          pair.a->comparison_key != pair.b->comparison_key) {
        found.pairs.push_back(pair);
      }
    }
  }
  find_address_changes(a, a_bytes, b, b_bytes, found);
  // Every byte of a record lies in a field, and a record's differing bytes
  // that no field tells apart (two present text references) are no
  // difference; a language file's bytes beyond every field are.
  if (found.pairs.empty() && a.kind == FileKind::kLanguageFile) {
    std::size_t at = 0;
    while (at < a_bytes.size() && at < b_bytes.size() && a_bytes[at] == b_bytes[at]) ++at;
    found.uncovered = at;
  }
}

// Where the compared bytes of two fields first differ.
std::size_t first_differing_byte(const ShownField& field, const ShownField& other) {
  std::size_t at = 0;
  while (at < field.comparison_key.size() && at < other.comparison_key.size() &&
         field.comparison_key[at] == other.comparison_key[at])
    ++at;
  return at;
}

// The first compared byte in which two fields differ, as one side shows it:
// what makes a difference visible where the two sides would read the same.
std::string differing_byte_text(const ShownField& field, const ShownField& other) {
  const std::size_t at = first_differing_byte(field, other);
  if (at >= field.comparison_key.size()) return "ends before byte " + std::to_string(at);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(field.comparison_key[at]));
  return "byte " + std::to_string(at) + ": " + hex;
}

// The two sides of a difference line, A's then B's.
std::pair<std::string, std::string> sides_of(const Pair& pair) {
  std::string a = shown_value(pair.a, pair.b);
  std::string b = shown_value(pair.b, pair.a);
  if (a == b && pair.a != nullptr && pair.b != nullptr) {
    a += " [" + differing_byte_text(*pair.a, *pair.b) + "]";
    b += " [" + differing_byte_text(*pair.b, *pair.a) + "]";
  }
  return {std::move(a), std::move(b)};
}

std::string address_text(const Field& entry) {
  std::string text;
  append_value_text(text, entry);
  return text;
}

// The entry of a change that its line stands at: B's where there is one.
const Field& entry_of(const AddressChange& change, const Differences& found) {
  return change.b >= 0 ? found.b_addresses->entries[change.b]
                       : found.a_addresses->entries[change.a];
}

// "address 2:280/7.0 added at entry 2"
std::string change_text(const AddressChange& change, const Differences& found) {
  using Kind = AddressChange::Kind;
  const std::string a = change.a >= 0 ? address_text(found.a_addresses->entries[change.a]) : "";
  const std::string b = change.b >= 0 ? address_text(found.b_addresses->entries[change.b]) : "";
  const std::string from = std::to_string(change.a);
  const std::string to = std::to_string(change.b);
  switch (change.kind) {
    case Kind::kPrimary: return "primary address " + a + "  ->  " + b;
    case Kind::kAdded: return "address " + b + " added at entry " + to;
    case Kind::kRemoved: return "address " + a + " removed (was entry " + from + ")";
    case Kind::kMoved: return "address " + a + " moved from entry " + from + " to entry " + to;
    case Kind::kReplaced: return "address " + a + " at entry " + from + " replaced by " + b;
  }
  return "";
}

const char* change_name(AddressChange::Kind kind) {
  using Kind = AddressChange::Kind;
  switch (kind) {
    case Kind::kPrimary: return "primary";
    case Kind::kAdded: return "added";
    case Kind::kRemoved: return "removed";
    case Kind::kMoved: return "moved";
    case Kind::kReplaced: return "replaced";
  }
  return "";
}

// The address changes stand where the table's first entry does among the
// fields: before the first pair at or behind it.
std::size_t address_changes_place(const Differences& found) {
  if (found.address_changes.empty()) return found.pairs.size();
  const std::size_t table = found.a_addresses->entries.front().offset;
  std::size_t place = 0;
  while (place < found.pairs.size() && found.pairs[place].any().offset < table) ++place;
  return place;
}

std::string text_form(const Differences& found) {
  std::vector<std::pair<std::string, std::string>> sides;
  for (const Pair& pair : found.pairs) sides.push_back(sides_of(pair));
  std::string lines;
  const std::size_t changes_place = address_changes_place(found);
  bool changes_told = false;
  auto append_address_changes = [&] {
    changes_told = true;
    for (const AddressChange& change : found.address_changes) {
      lines += field_line(entry_of(change, found).offset, found.a_addresses->table,
                          change_text(change, found), "");
    }
  };
  // Consecutive members of one grouped table whose sides read the same take
  // one line, "product[2-255]".
  for (std::size_t i = 0; i < found.pairs.size();) {
    if (!changes_told && i >= changes_place) append_address_changes();
    const ShownField& first = found.pairs[i].any();
    std::size_t last = i;
    while (first.grouped && last + 1 < found.pairs.size()) {
      const ShownField& next = found.pairs[last + 1].any();
      if (!next.grouped || std::string_view(next.table) != first.table ||
          next.index != found.pairs[last].any().index + 1 || sides[last + 1] != sides[i]) {
        break;
      }
      ++last;
    }
    const std::string name = last == i
                                 ? first.name
                                 : std::string(first.table) + "[" + std::to_string(first.index) +
                                       "-" + std::to_string(found.pairs[last].any().index) + "]";
    lines += field_line(first.offset, name, sides[i].first + "  ->  " + sides[i].second, "");
    i = last + 1;
  }
  if (!changes_told) append_address_changes();
  if (found.uncovered) lines = field_line(*found.uncovered, "(bytes)", "differ from here on", "");
  append_presence_note_line(lines, found.presence_only);
  return lines;
}

// One side of a difference in JSON: its offset, value and note as `show`
// gives them, and, where the two sides would read the same, the first
// compared byte that differs; null for a field the file does not have.
void append_json_side(std::string& json, const ShownField* field, const ShownField* other) {
  if (field == nullptr) {
    json += "null";
    return;
  }
  json += "{\"offset\":" + std::to_string(field->offset) + ",\"value\":" + field->json;
  if (!field->note.empty()) {
    json += ",\"note\":";
    append_json_string(json, field->note);
  }
  if (other != nullptr && other->json == field->json && other->note == field->note) {
    const std::size_t at = first_differing_byte(*field, *other);
    json += ",\"differing_byte\":{\"at\":" + std::to_string(at) + ",\"value\":";
    json += at < field->comparison_key.size()
                ? std::to_string(static_cast<unsigned char>(field->comparison_key[at]))
                : std::string("null");
    json += '}';
  }
  json += '}';
}

// One side of an address change: the entry, as `show --json` gives its
// field, with its number.
void append_json_entry(std::string& json, const AddressList& list, int entry) {
  if (entry < 0) {
    json += "null";
    return;
  }
  const Field& field = list.entries[entry];
  json += "{\"entry\":" + std::to_string(entry) + ",\"offset\":" + std::to_string(field.offset) +
          ",\"value\":";
  append_value_json(json, field);
  json += '}';
}

std::string json_form(const Differences& found) {
  std::string json = "[";
  const char* separator = "\n";
  const std::size_t changes_place = address_changes_place(found);
  bool changes_told = false;
  auto append_address_changes = [&] {
    changes_told = true;
    for (const AddressChange& change : found.address_changes) {
      json += separator;
      separator = ",\n";
      json += "  {\"name\":";
      append_json_string(json, found.a_addresses->table);
      json += ",\"change\":\"";
      json += change_name(change.kind);
      json += "\",\"a\":";
      append_json_entry(json, *found.a_addresses, change.a);
      json += ",\"b\":";
      append_json_entry(json, *found.b_addresses, change.b);
      json += '}';
    }
  };
  for (std::size_t i = 0; i < found.pairs.size(); ++i) {
    if (!changes_told && i >= changes_place) append_address_changes();
    const Pair& pair = found.pairs[i];
    json += separator;
    separator = ",\n";
    json += "  {\"name\":";
    append_json_string(json, pair.any().name);
    json += ",\"a\":";
    append_json_side(json, pair.a, pair.b);
    json += ",\"b\":";
    append_json_side(json, pair.b, pair.a);
    json += '}';
  }
  if (!changes_told) append_address_changes();
  if (found.uncovered) {
    json += separator;
    separator = ",\n";
    json += "  {\"name\":\"(bytes)\",\"offset\":" + std::to_string(*found.uncovered) +
            ",\"note\":\"the files differ from here on, in bytes that no field covers\"}";
  }
  if (!found.presence_only.empty()) {
    json += separator;
    json += "  {\"name\":\"(text references)\",\"presence_only\":";
    append_presence_note_json(json, found.presence_only);
    json += '}';
  }
  return json + "\n]\n";
}

}  // namespace

std::string difference_lines(const RecognisedFile& a, std::string_view a_bytes,
                             const RecognisedFile& b, std::string_view b_bytes) {
  Differences found;
  find_differences(a, a_bytes, b, b_bytes, found);
  return text_form(found);
}

std::vector<std::string> difference_names(std::string_view a_bytes, std::string_view b_bytes) {
  const Recognition a = recognise(a_bytes);
  const Recognition b = recognise(b_bytes);
  if (!a.file || !b.file || a.file->kind != b.file->kind ||
      std::string_view(a.file->layout) != b.file->layout) {
    return {};
  }
  Differences found;
  find_differences(*a.file, a_bytes, *b.file, b_bytes, found);
  // In the order of the difference lines.
  std::vector<std::string> names;
  const std::size_t changes_place = address_changes_place(found);
  for (std::size_t i = 0; i <= found.pairs.size(); ++i) {
    if (i == changes_place) {
      for (const AddressChange& change : found.address_changes) {
        names.push_back(change_text(change, found));
      }
    }
    if (i < found.pairs.size()) names.push_back(found.pairs[i].any().name);
  }
  return names;
}

int run_diff(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::optional<CommandLine> line = parse_command_line(Verb::kDiff, argc, argv, err);
  if (!line) return kUsageOrFileError;
  const bool json = line->has(Option::kJson);
  const std::vector<std::string>& paths = line->files;
  if (paths.size() != 2) return usage_error(err, Verb::kDiff, "two files are compared");

  std::string bytes[2];
  std::optional<RecognisedFile> files[2];
  for (int i = 0; i < 2; ++i) {
    LoadedFile loaded = load_file(disk, paths[i]);
    if (!loaded.bytes) {
      print_error(out, err, paths[i], loaded.problem);
      return kUsageOrFileError;
    }
    bytes[i] = std::move(*loaded.bytes);
    Recognition recognition = recognise(bytes[i]);
    if (!recognition.file) {
      print_error(out, err, paths[i], recognition.problem);
      return kUsageOrFileError;
    }
    files[i] = std::move(recognition.file);
  }
  if (files[0]->kind != files[1]->kind ||
      std::string(files[0]->layout) != std::string(files[1]->layout)) {
    print_error(out, err,
                paths[0] + " is " + describe_kind(*files[0]) + " and " + paths[1] + " " +
                    describe_kind(*files[1]) + "; only files of one kind and layout compare");
    return kUsageOrFileError;
  }
  Differences found;
  find_differences(*files[0], bytes[0], *files[1], bytes[1], found);
  found.presence_only = presence_only_fields(*files[0], bytes[0]);
  const std::string shown = json ? json_form(found) : text_form(found);
  std::fputs(shown.c_str(), out);
  return found.empty() ? kAllWell : kFoundSomething;
}

}  // namespace cvtool
