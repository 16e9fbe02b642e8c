#include "cvtool/check/merge_command.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cvtool/check/language_messages.h"
#include "cvtool/check/message_pairing.h"
#include "cvtool/check/translation_merge.h"
#include "cvtool/command_line.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/source_output.h"

namespace cvtool {

namespace {

// Reads the source at `path`; false, after naming the problem on `err`,
// when it is no source that can be read.
bool read_source(platform::Disk& disk, const std::string& path, MergeSource& source, std::FILE* out,
                 std::FILE* err) {
  // Tells a compiled language file, which holds no lines to keep, from a source.
  const LanguageFileProbe probe = probe_language_file(disk, path);
  if (probe.kind == LanguageFileKind::kNeither) {
    print_error(out, err, path, probe.problem);
    return false;
  }
  if (probe.kind == LanguageFileKind::kCompiled) {
    print_error(out, err, path, "is a compiled language file; merge takes language sources");
    return false;
  }
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) {
    print_error(out, err, path, "cannot be opened");
    return false;
  }
  const SourceReading reading = read_merge_source(disk, file, source);
  disk.close(file);
  switch (reading) {
    case SourceReading::kRead: return true;
    case SourceReading::kReadError: print_error(out, err, path, "cannot be read"); return false;
    case SourceReading::kTooLarge:
      print_error(out, err, path,
                  "is larger than " + std::to_string(kLargestMergedSource) +
                      " bytes, more than a language source holds");
      return false;
  }
  return false;
}

// The line end of the first line of `path`: the merged lines take it.
const char* first_line_end(platform::Disk& disk, const std::string& path) {
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return "\n";
  char block[4096];
  char before = '\0';
  const char* found = "\n";
  for (std::size_t read_bytes = 0; read_bytes < kLargestMergedSource;) {
    const std::size_t got = disk.read(block, 1, sizeof block, file);
    if (got == 0) break;
    read_bytes += got;
    bool ended = false;
    for (std::size_t i = 0; i < got && !ended; ++i) {
      if (block[i] == '\n') {
        found = before == '\r' ? "\r\n" : "\n";
        ended = true;
      }
      before = block[i];
    }
    if (ended) break;
  }
  disk.close(file);
  return found;
}

}  // namespace

int run_merge(platform::Disk& disk, int argc, char** argv, std::FILE* out, std::FILE* err) {
  const std::optional<CommandLine> line = parse_command_line(Verb::kMerge, argc, argv, err);
  if (!line) return kUsageOrFileError;
  if (!line->has(Option::kReference)) {
    return usage_error(err, Verb::kMerge, "the reference is named with --reference REFERENCE");
  }
  if (line->files.size() != 1) return usage_error(err, Verb::kMerge, "one translation is merged");
  const std::string& reference_path = line->value(Option::kReference);
  const std::string& translation_path = line->files[0];

  // Both are held whole: the merged source is made before any of it is written.
  const auto reference = std::make_unique<MergeSource>();
  const auto translation = std::make_unique<MergeSource>();
  if (!read_source(disk, reference_path, *reference, out, err) ||
      !read_source(disk, translation_path, *translation, out, err)) {
    return kUsageOrFileError;
  }
  std::array<MessagePairing, 2> pairings;
  for (int b = 0; b < 2; ++b) {
    // Where both builds read the very same texts of both sources (no line
    // with a platform prefix holds a message), they pair alike.
    if (b == 1 && reference->builds[1].texts == reference->builds[0].texts &&
        translation->builds[1].texts == translation->builds[0].texts) {
      pairings[1] = pairings[0];
      break;
    }
    MessageShapes reference_shapes;
    MessageShapes translation_shapes;
    add_message_shapes(*reference, b, reference_shapes);
    add_message_shapes(*translation, b, translation_shapes);
    pairings[b] = pair_messages(reference_shapes.shapes(), translation_shapes.shapes());
  }
  const std::string merged =
      merge_translation(*reference, *translation, pairings, first_line_end(disk, translation_path));

  // The translation may be replaced by its merge; the reference never is.
  return write_source(disk, line->value_if_given(Option::kOutput), merged, reference_path, out,
                      err);
}

}  // namespace cvtool
