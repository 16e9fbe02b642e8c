#include "diff_command.h"

#include <algorithm>
#include <map>
#include <vector>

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
  // Tables of the same lengths give the same names in the same order.
  if (a.size() == b.size() &&
      std::equal(a.begin(), a.end(), b.begin(),
                 [](const Field& x, const Field& y) { return x.name == y.name; })) {
    std::vector<Pair> pairs;
    pairs.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) pairs.push_back({&a[i], &b[i]});
    return pairs;
  }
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

}  // namespace

std::string difference_lines(const RecognisedFile& a, std::string_view a_bytes,
                             const RecognisedFile& b, std::string_view b_bytes) {
  const std::vector<Field> a_fields = list_fields(a, a_bytes, {false, true});
  const std::vector<Field> b_fields = list_fields(b, b_bytes, {false, true});
  std::vector<Pair> differing;
  for (const Pair& pair : pair_fields(a_fields, b_fields)) {
    if (pair.a == nullptr || pair.b == nullptr || pair.a->raw != pair.b->raw) {
      differing.push_back(pair);
    }
  }

  std::vector<const Field*> fields;
  for (const Pair& pair : differing) fields.push_back(&pair.any());
  const auto groups = group_runs(fields, [&](std::size_t i, std::size_t j) {
    const Pair& x = differing[i];
    const Pair& y = differing[j];
    return shown_value(x.a, x.b) == shown_value(y.a, y.b) &&
           shown_value(x.b, x.a) == shown_value(y.b, y.a);
  });
  std::string lines;
  for (const FieldGroup& group : groups) {
    const Pair& pair = differing[group.first];
    lines += field_line(pair.any().offset, group_name(pair.any(), differing[group.last].any()),
                        shown_value(pair.a, pair.b) + "  ->  " + shown_value(pair.b, pair.a), "");
  }
  // Bytes that no field covers (behind a message's zero byte that no fixup
  // reaches) still make the files different.
  if (lines.empty() && a_bytes != b_bytes) {
    std::size_t at = 0;
    while (at < a_bytes.size() && at < b_bytes.size() && a_bytes[at] == b_bytes[at]) ++at;
    lines = field_line(at, "(bytes)", "differ from here on", "");
  }
  return lines;
}

int run_diff(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> paths;
  bool options_done = false;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
      return usage_error(err, "diff: unknown option " + argument);
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2) return usage_error(err, "diff: two files are compared");

  std::string bytes[2];
  std::optional<RecognisedFile> files[2];
  for (int i = 0; i < 2; ++i) {
    LoadedFile loaded = load_file(disk, paths[i]);
    if (!loaded.bytes) {
      std::fprintf(err, "cvtool: %s: %s\n", paths[i].c_str(), loaded.problem.c_str());
      return kUsageOrFileError;
    }
    bytes[i] = std::move(*loaded.bytes);
    Recognition recognition = recognise(bytes[i]);
    if (!recognition.file) {
      std::fprintf(err, "cvtool: %s: %s\n", paths[i].c_str(), recognition.problem.c_str());
      return kUsageOrFileError;
    }
    files[i] = std::move(recognition.file);
  }
  if (files[0]->kind != files[1]->kind ||
      std::string(files[0]->layout) != std::string(files[1]->layout)) {
    std::fprintf(err, "cvtool: %s is %s and %s %s; only files of one kind and layout compare\n",
                 paths[0].c_str(), describe_kind(*files[0]).c_str(), paths[1].c_str(),
                 describe_kind(*files[1]).c_str());
    return kUsageOrFileError;
  }
  const std::string lines = difference_lines(*files[0], bytes[0], *files[1], bytes[1]);
  std::fputs(lines.c_str(), out);
  return lines.empty() ? kAllWell : kFoundSomething;
}

}  // namespace cvtool
