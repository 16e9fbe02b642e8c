#include "decompile_command.h"

#include <string>
#include <vector>

#include "exit_status.h"
#include "file_loading.h"
#include "file_replacement.h"
#include "language_file_layout.h"
#include "language_source_writer.h"

namespace cvtool {

int run_decompile(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> paths;
  std::string output;
  bool has_output = false;
  bool options_done = false;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    // Only the first `--` is swallowed; after it `-o` and other dashed arguments count as paths.
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && argument == "-o") {
      if (has_output) return usage_error(err, "decompile: -o given twice");
      if (i + 1 == argc) return usage_error(err, "decompile: -o needs a file name");
      // The next argument is taken whatever it looks like, so `-o -- x` names the output "--" and
      // leaves x as the path.
      output = argv[++i];
      has_output = true;
    } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
      return usage_error(err, "decompile: unknown option " + argument);
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 1) return usage_error(err, "decompile: one compiled language file is read");
  const std::string& path = paths[0];

  LoadedFile loaded = load_file(disk, path);
  if (!loaded.bytes) {
    std::fprintf(err, "cvtool: %s: %s\n", path.c_str(), loaded.problem.c_str());
    return kUsageOrFileError;
  }
  const compiler::LanguageFileDecoding decoding = compiler::decode_language_file(*loaded.bytes);
  if (!decoding.file) {
    std::fprintf(err, "cvtool: %s: not a compiled language file: %s\n", path.c_str(),
                 decoding.problem.c_str());
    return kUsageOrFileError;
  }
  // Nothing is written unless the whole source compiles back to these bytes.
  const Decompilation decompiled = decompile_language_file(*decoding.file);
  if (!decompiled.source) {
    std::fprintf(err, "cvtool: %s: no source gives this file: %s\n", path.c_str(),
                 decompiled.problem.c_str());
    return kFoundSomething;
  }
  const std::string& source = *decompiled.source;

  if (!has_output) {
    // A write that fails is found when the run's output is checked.
    std::fwrite(source.data(), 1, source.size(), out);
    return kAllWell;
  }
  platform::FileReplacement file(disk, output);
  // The compiled file stays: a source written over it would be all that is left.
  file.keep_apart_from(path);
  if (!file.open()) {
    std::fprintf(err, "cvtool: %s: cannot be created\n", output.c_str());
    return kUsageOrFileError;
  }
  // The order matters: `||` stops at the first failure, so commit is reached only once the whole
  // source is written and the file closed.
  if (!file.write(source.data(), 1, source.size()) || !file.close() || !file.commit()) {
    std::fprintf(err, "cvtool: %s: cannot be written\n", output.c_str());
    return kUsageOrFileError;
  }
  return kAllWell;
}

}  // namespace cvtool
