#include "show_command.h"

#include <string>
#include <vector>

#include "display_text.h"
#include "exit_status.h"
#include "field_lines.h"
#include "file_loading.h"

namespace cvtool {

namespace {

struct ShownFile {
  std::string path;
  std::string bytes;
  RecognisedFile file;
};

std::string text_form(const ShownFile& shown) {
  const RecognisedFile& file = shown.file;
  std::string text = shown.path + ": " + file.kind_name + ", ";
  text += file.kind == FileKind::kLanguageFile ? std::string("one layout for both builds")
                                               : std::string(file.layout) + " layout";
  text += ", " + std::to_string(shown.bytes.size()) + " bytes\n";

  const std::vector<Field> fields = list_fields(file, shown.bytes, {false, false});
  text.reserve(text.size() + 64 * fields.size());
  std::vector<const Field*> pointers;
  for (const Field& field : fields) pointers.push_back(&field);
  const auto groups = group_runs(pointers, [&](std::size_t a, std::size_t b) {
    return fields[a].value == fields[b].value && fields[a].note == fields[b].note;
  });
  for (const FieldGroup& group : groups) {
    const Field& first = fields[group.first];
    append_field_line(
        text, first.offset,
        group.first == group.last ? first.name : group_name(first, fields[group.last]), first.value,
        first.note);
  }
  return text;
}

std::string json_form(const ShownFile& shown) {
  const RecognisedFile& file = shown.file;
  std::string json = "{\"file\":" + json_string(shown.path) +
                     ",\"kind\":" + json_string(file.kind_name) +
                     ",\"layout\":" + json_string(file.layout) +
                     ",\"size\":" + std::to_string(shown.bytes.size()) + ",\"fields\":[";
  bool first = true;
  for (const Field& field : list_fields(file, shown.bytes, {true, false})) {
    json += first ? "\n  " : ",\n  ";
    first = false;
    json += "{\"offset\":" + std::to_string(field.offset) + ",\"name\":" + json_string(field.name) +
            ",\"value\":" + field.json;
    if (!field.note.empty()) json += ",\"note\":" + json_string(field.note);
    json += "}";
  }
  return json + "\n]}";
}

}  // namespace

int run_show(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  bool json = false;
  bool options_done = false;
  std::vector<std::string> paths;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && argument == "--json") {
      json = true;
    } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
      return usage_error(err, "show: unknown option " + argument);
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.empty()) return usage_error(err, "show: no file named");

  // A file that fits no layout gets its one line and nothing else; in JSON
  // a document that leaves a file out would mislead a script, so then there
  // is none.
  int status = kAllWell;
  std::vector<ShownFile> shown;
  for (const std::string& path : paths) {
    LoadedFile loaded = load_file(disk, path);
    if (!loaded.bytes) {
      std::fprintf(err, "cvtool: %s: %s\n", path.c_str(), loaded.problem.c_str());
      status = kUsageOrFileError;
      continue;
    }
    Recognition recognition = recognise(*loaded.bytes);
    if (!recognition.file) {
      std::fprintf(err, "cvtool: %s: %s\n", path.c_str(), recognition.problem.c_str());
      status = kUsageOrFileError;
      continue;
    }
    ShownFile file{path, std::move(*loaded.bytes), std::move(*recognition.file)};
    if (!json) {
      if (!shown.empty()) std::fputc('\n', out);
      std::fputs(text_form(file).c_str(), out);
    }
    shown.push_back(std::move(file));
  }
  if (json && status == kAllWell) {
    std::string document = "[";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      document += (i == 0 ? "\n" : ",\n") + json_form(shown[i]);
    }
    std::fputs((document + "\n]\n").c_str(), out);
  }
  return status;
}

}  // namespace cvtool
