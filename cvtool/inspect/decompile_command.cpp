#include "cvtool/inspect/decompile_command.h"

#include <optional>
#include <string>
#include <vector>

#include "compiler/language_file_layout.h"
#include "cvtool/command_line.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/file_loading.h"
#include "cvtool/inspect/language_source_writer.h"
#include "platform/file_replacement.h"

namespace cvtool {

int run_decompile(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::optional<CommandLine> line = parse_command_line(Verb::kDecompile, argc, argv, err);
  if (!line) return kUsageOrFileError;
  const std::vector<std::string>& paths = line->files;
  const bool has_output = line->has(Option::kOutput);
  if (paths.size() != 1)
    return usage_error(err, Verb::kDecompile, "one compiled language file is read");
  const std::string& path = paths[0];

  LoadedFile loaded = load_file(disk, path);
  if (!loaded.bytes) {
    print_error(out, err, path, loaded.problem);
    return kUsageOrFileError;
  }
  const compiler::LanguageFileDecoding decoding = compiler::decode_language_file(*loaded.bytes);
  if (!decoding.file) {
    print_error(out, err, path, "not a compiled language file: " + decoding.problem);
    return kUsageOrFileError;
  }
  // Nothing is written unless the whole source compiles back to these bytes.
  const Decompilation decompiled = decompile_language_file(*decoding.file);
  if (!decompiled.source) {
    print_error(out, err, path, "no source gives this file: " + decompiled.problem);
    return kFoundSomething;
  }
  const std::string& source = *decompiled.source;

  if (!has_output) {
    // A write that fails is found when the run's output is checked.
    std::fwrite(source.data(), 1, source.size(), out);
    return kAllWell;
  }
  const std::string& output = line->value(Option::kOutput);
  platform::FileReplacement file(disk, output);
  file.set_wait_note_prefix(kMessagePrefix);
  // The compiled file stays: a source written over it would be all that is left.
  file.keep_apart_from(path);
  if (!file.open()) {
    print_error(out, err, output, "cannot be created");
    if (!file.failure_reason().empty()) print_error(out, err, output, file.failure_reason());
    return kUsageOrFileError;
  }
  if (!file.write(source.data(), 1, source.size()) || !file.close() || !file.commit()) {
    print_error(out, err, output, "cannot be written");
    return kUsageOrFileError;
  }
  return kAllWell;
}

}  // namespace cvtool
