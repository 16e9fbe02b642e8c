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
#include "field_lines.h"
#include "file_loading.h"

namespace cvtool {

namespace {

// One field of either file, and its counterpart by name in the other.
struct Pair {
  const Field* a = nullptr;
  const Field* b = nullptr;
  const Field& any() const { return a != nullptr ? *a : *b; }
};

// The value as a difference line shows it; the note only where the notes
// differ too (a message whose text stayed but whose fixup moved).
std::string shown_value(const Field* field, const Field* other) {
  if (field == nullptr) return "(none)";
  if (other != nullptr && other->note != field->note && !field->note.empty()) {
    return field->value + " (" + field->note + ")";
  }
  return field->value;
}

// Names a field by its name and how many fields of that name come before
// it, so the reserved spans of a record pair up in order.
std::vector<std::string> keys_of(const std::vector<Field>& fields) {
  std::map<std::string, int> seen;
  std::vector<std::string> keys;
  for (const Field& field : fields) {
    keys.push_back(field.name + "#" + std::to_string(seen[field.name]++));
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

// The compared bytes of every field of one file, end to end in one buffer: a
// language file has thousands of fields, and all that the first look at two
// files of the same field names needs of them is this. Keeps each field as
// it is offered and takes none.
class RawBytes final : public FieldSink {
 public:
  // Room taken once for the bytes of a file of `size` bytes, so that growing
  // never copies them: they come to about its size, and a table entry takes
  // four bytes or more.
  explicit RawBytes(std::size_t size) {
    bytes_.reserve(size + size / 4);
    ends_.reserve(size / 4 + 64);
  }

  bool wants(const Field& field) override {
    bytes_ += field.raw;
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    return false;
  }
  void take(const Field&) override {}

  std::size_t size() const { return ends_.size(); }
  std::string_view raw(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // a file's fields hold far less than 4 GB
};

// Holds the fields of a second file against the first one's, position by
// position, and takes the fields that differ.
class PositionComparer final : public FieldSink {
 public:
  explicit PositionComparer(const RawBytes& first) : first_(first) {}

  bool wants(const Field& field) override {
    const bool differs = next_ >= first_.size() || first_.raw(next_) != field.raw;
    if (differs) positions.push_back(next_);
    ++next_;
    return differs;
  }
  void take(const Field& field) override { fields.push_back(field); }

  // Whether the two files had as many fields.
  bool paired() const { return next_ == first_.size(); }

  std::vector<std::size_t> positions;  // of the fields that differ
  std::vector<Field> fields;           // the second file's fields there

 private:
  const RawBytes& first_;
  std::size_t next_ = 0;
};

// Takes the fields at the given positions (in rising order).
class FieldPicker final : public FieldSink {
 public:
  explicit FieldPicker(const std::vector<std::size_t>& wanted) : wanted_(wanted) {}

  bool wants(const Field&) override {
    const bool wanted = next_ < wanted_.size() && wanted_[next_] == position_++;
    if (wanted) ++next_;
    return wanted;
  }
  void take(const Field& field) override { fields.push_back(field); }

  std::vector<Field> fields;

 private:
  const std::vector<std::size_t>& wanted_;
  std::size_t next_ = 0;
  std::size_t position_ = 0;
};

// What differs between two files: pairs of fields that own their fields.
struct Differences {
  std::vector<Field> a_fields;
  std::vector<Field> b_fields;
  std::vector<Pair> pairs;  // point into the two lists
  // Where the files first differ in bytes that no field covers (behind a
  // message's zero byte that no fixup reaches), when nothing else differs.
  std::optional<std::size_t> uncovered;
};

Differences find_differences(const RecognisedFile& a, std::string_view a_bytes,
                             const RecognisedFile& b, std::string_view b_bytes, bool json) {
  Differences found;
  if (a_bytes == b_bytes) return found;
  const FieldUse compared{.json = json, .raw = true};
  const FieldUse shown{.json = json, .raw = false};
  // Files whose tables have the same lengths have the same field names in
  // the same order and pair up by position: their compared bytes show which
  // fields differ, and only those are then named and made whole. Other files
  // have every field made and paired by name.
  bool paired = false;
  if (same_field_names(a, b)) {
    RawBytes a_raw(a_bytes.size());
    list_fields(a, a_bytes, compared, a_raw);
    PositionComparer comparer(a_raw);
    list_fields(b, b_bytes, compared, comparer);
    paired = comparer.paired();
    if (paired) {
      FieldPicker a_picker(comparer.positions);
      list_fields(a, a_bytes, shown, a_picker);
      found.a_fields = std::move(a_picker.fields);
      found.b_fields = std::move(comparer.fields);
      for (std::size_t i = 0; i < found.a_fields.size(); ++i) {
        found.pairs.push_back({&found.a_fields[i], &found.b_fields[i]});
      }
    }
  }
  if (!paired) {
    found.a_fields = list_fields(a, a_bytes, compared);
    found.b_fields = list_fields(b, b_bytes, compared);
    for (const Pair& pair : pair_fields(found.a_fields, found.b_fields)) {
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
  return found;
}

// The first compared byte in which two fields differ, as one side shows it:
// what makes a difference visible where the two sides would read the same.
std::string differing_byte_text(const Field& field, const Field& other) {
  std::size_t at = 0;
  while (at < field.raw.size() && at < other.raw.size() && field.raw[at] == other.raw[at]) ++at;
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
    const Pair& pair = found.pairs[group.first];
    lines += field_line(pair.any().offset, group_name(pair.any(), found.pairs[group.last].any()),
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
  json += "{\"offset\":" + std::to_string(field->offset) + ",\"value\":" + field->json;
  if (!field->note.empty()) {
    json += ",\"note\":";
    append_json_string(json, field->note);
  }
  if (other != nullptr && other->json == field->json && other->note == field->note) {
    std::size_t at = 0;
    while (at < field->raw.size() && at < other->raw.size() && field->raw[at] == other->raw[at]) {
      ++at;
    }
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
    append_json_string(json, pair.any().name);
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
  return text_form(find_differences(a, a_bytes, b, b_bytes, false));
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
  const Differences found = find_differences(*files[0], bytes[0], *files[1], bytes[1], json);
  const std::string shown = json ? json_form(found) : text_form(found);
  std::fputs(shown.c_str(), out);
  return found.pairs.empty() && !found.uncovered ? kAllWell : kFoundSomething;
}

}  // namespace cvtool
