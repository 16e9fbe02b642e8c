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
#include "cvtool/source_output.h"

namespace cvtool {

int run_decompile(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::optional<CommandLine> line = parse_command_line(Verb::kDecompile, argc, argv, err);
  if (!line) return kUsageOrFileError;
  const std::vector<std::string>& paths = line->files;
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
  // The file was read and decoded, so this is a finding about its content and returns a different
  // status from a file that cannot be loaded or decoded.
  if (!decompiled.source) {
    print_error(out, err, path, "no source gives this file: " + decompiled.problem);
    return kFoundSomething;
  }
  const std::string& source = *decompiled.source;

  // The compiled file stays: a source written over it would be all that is left.
  return write_source(disk, line->value_if_given(Option::kOutput), source, path, out, err);
}

}  // namespace cvtool
