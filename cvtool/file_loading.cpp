#include "file_loading.h"

namespace cvtool {

LoadedFile load_file(platform::Disk& disk, const std::string& path) {
  if (disk.stat(path.c_str()) == platform::PathKind::kDirectory) return {{}, "is a folder"};
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return {{}, "cannot be opened"};
  std::string bytes;
  char chunk[4096];
  // Room for the largest file taken once: growing would copy the file, and
  // each copy touches fresh memory.
  bytes.reserve(kLargestFileRead + sizeof chunk);
  for (;;) {
    const std::size_t got = disk.read(chunk, 1, sizeof chunk, file);
    bytes.append(chunk, got);
    if (bytes.size() > kLargestFileRead) {
      disk.close(file);
      return {{},
              "is larger than " + std::to_string(kLargestFileRead) +
                  " bytes, more than any Corvane.Prm, Mail.Sys or compiled language file"};
    }
    if (got < sizeof chunk) break;
  }
  const bool failed = disk.error(file);
  disk.close(file);
  if (failed) return {{}, "cannot be read"};
  return {std::move(bytes), {}};
}

}  // namespace cvtool
