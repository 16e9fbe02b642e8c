#include "cvtool/file_loading.h"

namespace cvtool {

LoadedFile load_file(platform::Disk& disk, const std::string& path) {
  if (disk.path_kind(path.c_str()) == platform::PathKind::kDirectory) return {{}, "is a folder"};
  std::FILE* file = disk.open(path.c_str(), "rb");
  if (file == nullptr) return {{}, "cannot be opened"};
  // Read straight into the string, a large piece at a time, with room for
  // the largest file taken once: growing would copy the file, and each copy
  // touches fresh memory.
  constexpr std::size_t kPiece = 16384;
  std::string bytes;
  bytes.reserve(kLargestFileRead + kPiece);
  for (;;) {
    const std::size_t before = bytes.size();
    bytes.resize(before + kPiece);
    const std::size_t got = disk.read(bytes.data() + before, 1, kPiece, file);
    bytes.resize(before + got);
    if (bytes.size() > kLargestFileRead) {
      disk.close(file);
      return {{},
              "is larger than " + std::to_string(kLargestFileRead) +
                  " bytes, more than any Corvane.Prm, Mail.Sys or compiled language file"};
    }
    if (got < kPiece) break;
  }
  const bool failed = disk.error(file);
  disk.close(file);
  if (failed) return {{}, "cannot be read"};
  return {std::move(bytes), {}};
}

}  // namespace cvtool
