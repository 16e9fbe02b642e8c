#include "compiler/source_file_reading.h"

#include <cerrno>

namespace compiler {

std::FILE* open_source(platform::Disk& disk, const char* path, SourceRead* why) {
  // A folder cannot be read as a source; it fails like a missing file.
  if (disk.path_kind(path) == platform::PathKind::kDirectory) {
    *why = SourceRead::kCannotOpen;
    return nullptr;
  }
  std::FILE* file = disk.open(path, "rb");
  if (file == nullptr) {
    *why = errno == platform::kNotAFileError ? SourceRead::kNotAFile : SourceRead::kCannotOpen;
  }
  return file;
}

}  // namespace compiler
