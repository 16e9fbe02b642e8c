#include "diff_command.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line.h"
#include "display_text.h"
#include "error_output.h"
#include "exit_status.h"
#include "field_format.h"
#include "file_loading.h"

namespace cvtool {

namespace {

// One field of either file, and its counterpart by name in the other.
struct Pair {
  const Field* a = nullptr;
  const Field* b = nullptr;
  const Field& any() const { return a != nullptr ? *a : *b; }
};

std::string value_text(const Field& field) {
  std::string text;
  append_value_text(text, field);
  return text;
}

std::string note_text(const Field& field) {
  std::string text;
  append_note_text(text, field);
  return text;
}

std::string value_json(const Field& field) {
  std::string json;
  append_value_json(json, field);
  return json;
}

// The value as a difference line shows it; the note only where the notes
// differ too (a message whose text stayed but whose fixup moved).
std::string shown_value(const Field* field, const Field* other) {
  if (field == nullptr) return "(none)";
  std::string shown = value_text(*field);
  const std::string note = note_text(*field);
  if (other != nullptr && !note.empty() && note_text(*other) != note) {
    shown += " (" + note + ")";
  }
  return shown;
}

// Names a field by its name and how many fields of that name come before
// it, so the reserved spans of a record pair up in order.
std::vector<std::string> keys_of(const std::vector<Field>& fields) {
  std::map<std::string, int> seen;
  std::vector<std::string> keys;
  keys.reserve(fields.size());
  for (const Field& field : fields) {
    std::string name = field_name(field);
    const int before = seen[name]++;
    keys.push_back(name + "#" + std::to_string(before));
  }
  return keys;
}

// The fields of both lists by name, in A's order, with the fields only B has
// where B has them.
std::vector<Pair> pair_fields(const std::vector<Field>& a, const std::vector<Field>& b) {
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
    const Field& field = a[i];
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

// What differs between two files: pairs of their fields.
struct Differences {
  FieldList a;
  FieldList b;
  std::vector<Pair> pairs;  // point into the two lists
  // Where the files first differ in bytes that no field covers (behind a
  // message's zero byte that no fixup reaches), when nothing else differs.
  std::optional<std::size_t> uncovered;
};

void find_differences(const RecognisedFile& a, std::string_view a_bytes, const RecognisedFile& b,
                      std::string_view b_bytes, Differences& found) {
  if (a_bytes == b_bytes) return;
  found.a = list_fields(a, a_bytes);
  found.b = list_fields(b, b_bytes);
  const std::vector<Field>& a_fields = found.a.fields;
  const std::vector<Field>& b_fields = found.b.fields;
  // Files whose tables have the same lengths have the same field names in
  // the same order and pair up by position; others are paired by name. Only
  // the compared bytes are looked at: nothing is formatted for the fields
  // that are the same.
  if (same_field_names(a, b) && a_fields.size() == b_fields.size()) {
    for (std::size_t i = 0; i < a_fields.size(); ++i) {
      if (a_fields[i].raw != b_fields[i].raw) found.pairs.push_back({&a_fields[i], &b_fields[i]});
    }
  } else {
    for (const Pair& pair : pair_fields(a_fields, b_fields)) {
      if (pair.a == nullptr || pair.b == nullptr || pair.a->raw != pair.b->raw) {
        found.pairs.push_back(pair);
      }
    }
  }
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
std::size_t first_differing_byte(const Field& field, const Field& other) {
  std::size_t at = 0;
  while (at < field.raw.size() && at < other.raw.size() && field.raw[at] == other.raw[at]) ++at;
  return at;
}

// The first compared byte in which two fields differ, as one side shows it:
// what makes a difference visible where the two sides would read the same.
std::string differing_byte_text(const Field& field, const Field& other) {
  const std::size_t at = first_differing_byte(field, other);
  if (at >= field.raw.size()) return "ends before byte " + std::to_string(at);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(field.raw[at]));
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

std::string text_form(const Differences& found) {
  std::vector<std::pair<std::string, std::string>> sides;
  std::vector<const Field*> fields;
  for (const Pair& pair : found.pairs) {
    sides.push_back(sides_of(pair));
    fields.push_back(&pair.any());
  }
  const auto groups =
      group_runs(fields, [&](std::size_t i, std::size_t j) { return sides[i] == sides[j]; });
  std::string lines;
  for (const FieldGroup& group : groups) {
    const Field& first = found.pairs[group.first].any();
    std::string name;
    append_run_name(name, first, found.pairs[group.last].any().index);
    lines += field_line(first.offset, name,
                        sides[group.first].first + "  ->  " + sides[group.first].second, "");
  }
  if (found.uncovered) lines = field_line(*found.uncovered, "(bytes)", "differ from here on", "");
  return lines;
}

// One side of a difference in JSON: its offset, value and note as `show`
// gives them, and, where the two sides would read the same, the first
// compared byte that differs; null for a field the file does not have.
void append_json_side(std::string& json, const Field* field, const Field* other) {
  if (field == nullptr) {
    json += "null";
    return;
  }
  const std::string value = value_json(*field);
  const std::string note = note_text(*field);
  json += "{\"offset\":" + std::to_string(field->offset) + ",\"value\":" + value;
  if (!note.empty()) {
    json += ",\"note\":";
    append_json_string(json, note);
  }
  if (other != nullptr && value_json(*other) == value && note_text(*other) == note) {
    const std::size_t at = first_differing_byte(*field, *other);
    json += ",\"differing_byte\":{\"at\":" + std::to_string(at) + ",\"value\":";
    json += at < field->raw.size() ? std::to_string(static_cast<unsigned char>(field->raw[at]))
                                   : std::string("null");
    json += '}';
  }
  json += '}';
}

std::string json_form(const Differences& found) {
  std::string json = "[";
  const char* separator = "\n";
  for (const Pair& pair : found.pairs) {
    json += separator;
    separator = ",\n";
    json += "  {\"name\":";
    append_json_string(json, field_name(pair.any()));
    json += ",\"a\":";
    append_json_side(json, pair.a, pair.b);
    json += ",\"b\":";
    append_json_side(json, pair.b, pair.a);
    json += '}';
  }
  if (found.uncovered) {
    json += "\n  {\"name\":\"(bytes)\",\"offset\":" + std::to_string(*found.uncovered) +
            ",\"note\":\"the files differ from here on, in bytes that no field covers\"}";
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
      print_error(err, paths[i], loaded.problem);
      return kUsageOrFileError;
    }
    bytes[i] = std::move(*loaded.bytes);
    Recognition recognition = recognise(bytes[i]);
    if (!recognition.file) {
      print_error(err, paths[i], recognition.problem);
      return kUsageOrFileError;
    }
    files[i] = std::move(recognition.file);
  }
  if (files[0]->kind != files[1]->kind ||
      std::string(files[0]->layout) != std::string(files[1]->layout)) {
    print_error(err, paths[0] + " is " + describe_kind(*files[0]) + " and " + paths[1] + " " +
                         describe_kind(*files[1]) + "; only files of one kind and layout compare");
    return kUsageOrFileError;
  }
  Differences found;
  find_differences(*files[0], bytes[0], *files[1], bytes[1], found);
  const std::string shown = json ? json_form(found) : text_form(found);
  std::fputs(shown.c_str(), out);
  return found.pairs.empty() && !found.uncovered ? kAllWell : kFoundSomething;
}

}  // namespace cvtool
