#include "show_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "display_text.h"
#include "error_output.h"
#include "exit_status.h"
#include "field_format.h"
#include "file_loading.h"

namespace cvtool {

namespace {

struct ShownFile {
  std::string path;
  std::string bytes;
  RecognisedFile file;
};

// The whole form of a file goes into one buffer and out in one write: a
// language file has thousands of fields.
void print_text_form(const ShownFile& shown, std::FILE* out) {
  const RecognisedFile& file = shown.file;
  std::string text = shown.path + ": " + file.kind_name + ", ";
  text += file.kind == FileKind::kLanguageFile ? std::string("one layout for both builds")
                                               : std::string(file.layout) + " layout";
  text += ", " + std::to_string(shown.bytes.size()) + " bytes\n";

  const FieldList list = list_fields(file, shown.bytes);
  const std::vector<Field>& fields = list.fields;
  text.reserve(text.size() + fields.size() * 64);
  // A run of a grouped table's equal fields takes one line, "product[2-255]".
  for (std::size_t i = 0; i < fields.size();) {
    std::size_t last = i;
    while (fields[i].grouped && last + 1 < fields.size() && fields[last + 1].grouped &&
           std::string_view(fields[last + 1].name) == fields[i].name &&
           fields[last + 1].index == fields[last].index + 1 &&
           same_shown(fields[i], fields[last + 1])) {
      ++last;
    }
    append_field_line(text, fields[i], fields[last].index);
    i = last + 1;
  }
  std::fwrite(text.data(), 1, text.size(), out);
}

void print_json_form(const ShownFile& shown, std::FILE* out) {
  const RecognisedFile& file = shown.file;
  std::string json = "{\"file\":" + json_string(shown.path) +
                     ",\"kind\":" + json_string(file.kind_name) +
                     ",\"layout\":" + json_string(file.layout) +
                     ",\"size\":" + std::to_string(shown.bytes.size()) + ",\"fields\":[";
  const FieldList list = list_fields(file, shown.bytes);
  const std::vector<Field>& fields = list.fields;
  json.reserve(json.size() + fields.size() * 80);
  std::string note;  // refilled for each field
  const char* separator = "\n  {\"offset\":";
  for (const Field& field : fields) {
    json += separator;
    separator = ",\n  {\"offset\":";
    json += std::to_string(field.offset);
    json += ",\"name\":\"";
    append_field_name(json, field);  // names are plain ASCII
    json += "\",\"value\":";
    append_value_json(json, field);
    note.clear();
    append_note_text(note, field);
    if (!note.empty()) {
      json += ",\"note\":";
      append_json_string(json, note);
    }
    json += '}';
  }
  json += "\n]}";
  std::fwrite(json.data(), 1, json.size(), out);
}

}  // namespace

int run_show(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::optional<CommandLine> line = parse_command_line(Verb::kShow, argc, argv, err);
  if (!line) return kUsageOrFileError;
  const bool json = line->has(Option::kJson);
  const std::vector<std::string>& paths = line->files;
  if (paths.empty()) return usage_error(err, Verb::kShow, "no file named");

  // A file that fits no layout gets its one line and nothing else; in JSON
  // a document that leaves a file out would mislead a script, so then there
  // is none.
  int status = kAllWell;
  std::vector<ShownFile> shown;  // for JSON, printed once every file proved good
  int printed = 0;
  for (const std::string& path : paths) {
    LoadedFile loaded = load_file(disk, path);
    if (!loaded.bytes) {
      print_error(err, path, loaded.problem);
      status = kUsageOrFileError;
      continue;
    }
    Recognition recognition = recognise(*loaded.bytes);
    if (!recognition.file) {
      print_error(err, path, recognition.problem);
      status = kUsageOrFileError;
      continue;
    }
    ShownFile file{path, std::move(*loaded.bytes), std::move(*recognition.file)};
    if (!json) {
      if (printed++ > 0) std::fputc('\n', out);
      print_text_form(file, out);
    } else {
      shown.push_back(std::move(file));
    }
  }
  if (json && status == kAllWell) {
    std::fputc('[', out);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      std::fputs(i == 0 ? "\n" : ",\n", out);
      print_json_form(shown[i], out);
    }
    std::fputs("\n]\n", out);
  }
  return status;
}

}  // namespace cvtool
