#include "cvtool/inspect/show_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "cvtool/command_line.h"
#include "cvtool/display_text.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/file_loading.h"
#include "cvtool/inspect/field_format.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

struct ShownFile {
  std::string path;
  std::string bytes;
  RecognisedFile file;
};

// Text that goes out some at a time, not a line at a time: a language file
// has thousands of fields. Everything is formatted straight into it.
class BatchedOutput {
 public:
  explicit BatchedOutput(std::FILE* out) : out_(out) { text_.reserve(2 * kBatch); }

  std::string& text() { return text_; }
  // Called after each addition to text().
  void added() {
    if (text_.size() >= kBatch) flush();
  }
  void flush() {
    std::fwrite(text_.data(), 1, text_.size(), out_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kBatch = 16384;

  std::FILE* out_;
  std::string text_;
};

// Prints each field as its line the moment the next one shows that no run
// goes on, so a run of a grouped table's equal fields takes one line,
// "product[2-255]".
class FieldLinePrinter final : public FieldVisitor {
 public:
  explicit FieldLinePrinter(std::FILE* out) : out_(out) {}

  void visit(const Field& field) override {
    if (pending_ && field.grouped && std::string_view(field.name) == held_.name &&
        field.index == last_index_ + 1 && same_shown(field, held_)) {
      last_index_ = field.index;
      return;
    }
    print_held();
    if (!field.grouped) {
      print(field, field.index);
      return;
    }
    // A grouped field views only the file's bytes, which outlive it.
    held_ = field;
    last_index_ = field.index;
    pending_ = true;
  }

  // Prints what is still held back; the last call, at the end of the file.
  void finish() {
    print_held();
    out_.flush();
  }

 private:
  void print_held() {
    if (!pending_) return;
    pending_ = false;
    print(held_, last_index_);
  }

  void print(const Field& field, int last_index) {
    append_field_line(out_.text(), field, last_index);
    out_.added();
  }

  BatchedOutput out_;
  Field held_;  // the first field of the run being printed
  int last_index_ = 0;
  bool pending_ = false;
};

void print_text_form(const ShownFile& shown, std::FILE* out) {
  const RecognisedFile& file = shown.file;
  std::string heading =
      platform::escape_terminal_controls(shown.path) + ": " + file.kind_name + ", ";
  heading += file.kind == FileKind::kLanguageFile ? std::string("one layout for both builds")
                                                  : std::string(file.layout) + " layout";
  heading += ", " + std::to_string(shown.bytes.size()) + " bytes\n";
  std::fputs(heading.c_str(), out);

  FieldLinePrinter printer(out);
  list_fields(file, shown.bytes, printer);
  printer.finish();
  std::string note;
  append_presence_note_line(note, presence_only_fields(file, shown.bytes));
  std::fputs(note.c_str(), out);
}

// Prints each field as one element of the "fields" array.
class FieldJsonPrinter final : public FieldVisitor {
 public:
  explicit FieldJsonPrinter(std::FILE* out) : out_(out) {}

  void visit(const Field& field) override {
    std::string& json = out_.text();
    json += first_ ? "\n  {\"offset\":" : ",\n  {\"offset\":";
    first_ = false;
    char number[24];
    json.append(number,
                static_cast<std::size_t>(
                    std::to_chars(number, number + sizeof number, field.offset).ptr - number));
    json += ",\"name\":\"";
    append_field_name(json, field);  // names are plain ASCII
    json += "\",\"value\":";
    append_value_json(json, field);
    note_.clear();
    append_note_text(note_, field);
    if (!note_.empty()) {
      json += ",\"note\":";
      append_json_string(json, note_);
    }
    json += '}';
    out_.added();
  }

  void finish() { out_.flush(); }

 private:
  BatchedOutput out_;
  std::string note_;  // refilled for each field
  bool first_ = true;
};

void print_json_form(const ShownFile& shown, std::FILE* out) {
  const RecognisedFile& file = shown.file;
  const std::string head = "{\"file\":" + json_string(shown.path) +
                           ",\"kind\":" + json_string(file.kind_name) +
                           ",\"layout\":" + json_string(file.layout) +
                           ",\"size\":" + std::to_string(shown.bytes.size()) + ",\"fields\":[";
  std::fputs(head.c_str(), out);
  FieldJsonPrinter printer(out);
  list_fields(file, shown.bytes, printer);
  printer.finish();
  std::string tail = "\n]";
  const std::vector<std::string> presence_only = presence_only_fields(file, shown.bytes);
  if (!presence_only.empty()) {
    tail += ",\"presence_only\":";
    append_presence_note_json(tail, presence_only);
  }
  std::fputs((tail + "}").c_str(), out);
}

}  // namespace

void show_bytes(const std::string& name, std::string_view bytes, std::FILE* out) {
  Recognition recognition = recognise(bytes);
  if (!recognition.file) return;
  print_text_form(ShownFile{name, std::string(bytes), std::move(*recognition.file)}, out);
}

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
      print_error(out, err, path, loaded.problem);
      status = kUsageOrFileError;
      continue;
    }
    Recognition recognition = recognise(*loaded.bytes);
    if (!recognition.file) {
      print_error(out, err, path, recognition.problem);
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
