#include "cvtool/source_output.h"

#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "platform/file_replacement.h"

namespace cvtool {

int write_source(platform::Disk& disk, const std::optional<std::string>& output,
                 std::string_view text, const std::string& kept_apart, std::FILE* out,
                 std::FILE* err) {
  if (!output) {
    // A write that fails is found when the run's output is checked.
    std::fwrite(text.data(), 1, text.size(), out);
    return kAllWell;
  }
  platform::FileReplacement file(disk, *output);
  file.set_wait_note_prefix(kMessagePrefix);
  file.keep_apart_from(kept_apart);
  if (!file.open()) {
    print_error(out, err, *output, "cannot be created");
    if (!file.failure_reason().empty()) print_error(out, err, *output, file.failure_reason());
    return kUsageOrFileError;
  }
  if (!file.write(text.data(), 1, text.size()) || !file.close() || !file.commit()) {
    print_error(out, err, *output, "cannot be written");
    return kUsageOrFileError;
  }
  return kAllWell;
}

}  // namespace cvtool
