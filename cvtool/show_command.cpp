#include "show_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "display_text.h"
#include "error_output.h"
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

// Text that goes out some at a time, not a line at a time: a language file
// has thousands of fields.
class BatchedOutput {
 public:
  explicit BatchedOutput(std::FILE* out) : out_(out) {}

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
// goes on, so a run of equal fields, "product[2-255]", takes one line.
class FieldLinePrinter final : public FieldSink {
 public:
  explicit FieldLinePrinter(std::FILE* out) : out_(out) {}

  void take(const Field& field) override {
    if (pending_ && !field.run.empty() && field.run == held_.run &&
        field.index == last_index_ + 1 && field.value == held_.value && field.note == held_.note) {
      last_index_ = field.index;
      return;
    }
    print_held();
    if (field.run.empty()) {
      print(field, field.name);
      return;
    }
    held_ = field;  // keeps the room of the strings held before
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
    print(held_, last_index_ == held_.index ? held_.name : run_name(held_, last_index_));
  }

  void print(const Field& field, const std::string& name) {
    append_field_line(out_.text(), field.offset, name, field.value, field.note);
    out_.added();
  }

  BatchedOutput out_;
  Field held_;  // the first field of the run being printed
  int last_index_ = 0;
  bool pending_ = false;
};

void print_text_form(const ShownFile& shown, std::FILE* out) {
  const RecognisedFile& file = shown.file;
  std::string heading = shown.path + ": " + file.kind_name + ", ";
  heading += file.kind == FileKind::kLanguageFile ? std::string("one layout for both builds")
                                                  : std::string(file.layout) + " layout";
  heading += ", " + std::to_string(shown.bytes.size()) + " bytes\n";
  std::fputs(heading.c_str(), out);

  FieldLinePrinter printer(out);
  list_fields(file, shown.bytes, {.json = false, .raw = false}, printer);
  printer.finish();
}

// Prints each field as one element of the "fields" array.
class FieldJsonPrinter final : public FieldSink {
 public:
  explicit FieldJsonPrinter(std::FILE* out) : out_(out) {}

  void take(const Field& field) override {
    std::string& text = out_.text();
    text += first_ ? "\n  {\"offset\":" : ",\n  {\"offset\":";
    first_ = false;
    char number[24];
    text.append(number,
                static_cast<std::size_t>(
                    std::to_chars(number, number + sizeof number, field.offset).ptr - number));
    text += ",\"name\":";
    append_json_string(text, field.name);
    text += ",\"value\":";
    text += field.json;
    if (!field.note.empty()) {
      text += ",\"note\":";
      append_json_string(text, field.note);
    }
    text += '}';
    out_.added();
  }

  void finish() { out_.flush(); }

 private:
  BatchedOutput out_;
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
  list_fields(file, shown.bytes, {.json = true, .raw = false}, printer);
  printer.finish();
  std::fputs("\n]}", out);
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
