// Any byte string given to show, diff and decompile: it either fits a layout
// or is refused with a reason, every field lies inside the file, a file does
// not differ from itself but does from any change of it, and decompiling
// gives a source or a reason; nothing crashes or reads outside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cvtool/inspect/diff_command.h"
#include "cvtool/inspect/field_format.h"
#include "cvtool/inspect/field_list.h"
#include "cvtool/inspect/file_kind.h"
#include "cvtool/inspect/language_source_writer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Whether `changed` differs from `bytes` only inside text references of a
// control record that are non-zero in both.
bool record_reference_renumbered(const cvtool::RecognisedFile& file, std::string_view bytes,
                                 std::string_view changed) {
  if (file.kind != cvtool::FileKind::kControlRecord) return false;
  const converter::ControlRecordLayout& layout = *file.control;
  const std::size_t references[] = {layout.netmail_path, layout.netfile_path, layout.hold_path,
                                    layout.system_name, layout.sysop_name};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == changed[at]) continue;
    bool inside = false;
    for (const std::size_t offset : references) {
      if (at < offset || at >= offset + converter::kTextReferenceWidth) continue;
      const auto zero = [&](std::string_view file_bytes) {
        return file_bytes.substr(offset, converter::kTextReferenceWidth) ==
               std::string(converter::kTextReferenceWidth, '\0');
      };
      inside = !zero(bytes) && !zero(changed);
    }
    if (!inside) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::check;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const cvtool::Recognition recognition = cvtool::recognise(bytes);
  check(recognition.file.has_value() != !recognition.problem.empty(),
        "a file both fits and is refused, or neither");
  if (!recognition.file) return 0;

  std::vector<std::string> names;
  cvtool::for_each_field(*recognition.file, bytes, [&](const cvtool::Field& field) {
    check(field.offset <= bytes.size(), "a field beyond the end of the file");
    std::string text;
    std::string json;
    cvtool::append_value_text(text, field);
    cvtool::append_value_json(json, field);
    check(!json.empty() && !text.empty(), "a field without a value");
    names.push_back(cvtool::field_name(field));
  });
  check(cvtool::difference_lines(*recognition.file, bytes, *recognition.file, bytes).empty(),
        "a file differs from itself");
  // The same file with one bit changed: when it still fits the same layout,
  // the change shows, whichever way round the two are compared.
  if (size > 0) {
    std::string changed = bytes;
    changed[data[0] % size] = static_cast<char>(changed[data[0] % size] ^ 1);
    const cvtool::Recognition other = cvtool::recognise(changed);
    if (other.file && other.file->kind == recognition.file->kind &&
        std::string_view(other.file->layout) == recognition.file->layout) {
      // The one change that is no difference: a present text reference of
      // Corvane.Prm that holds another non-zero number.
      const bool renumbered = record_reference_renumbered(*recognition.file, bytes, changed);
      check(renumbered ||
                !cvtool::difference_lines(*recognition.file, bytes, *other.file, changed).empty(),
            "a changed file shows no difference");
      check(renumbered ||
                !cvtool::difference_lines(*other.file, changed, *recognition.file, bytes).empty(),
            "a changed file shows no difference the other way round");
      // diff pairs such files by position.
      if (cvtool::same_field_names(*recognition.file, *other.file)) {
        std::vector<std::string> other_names;
        cvtool::for_each_field(*other.file, changed, [&](const cvtool::Field& field) {
          other_names.push_back(cvtool::field_name(field));
        });
        check(other_names == names, "files said to have the same fields do not");
      }
    }
  }
  if (recognition.file->language) {
    const auto decompiled = cvtool::decompile_language_file(*recognition.file->language);
    check(decompiled.source.has_value() != !decompiled.problem.empty(),
          "a decompilation both succeeds and fails, or neither");
  }
  return 0;
}
