#include "language_source_reader.h"
#include "this_source_build.h"

namespace compiler {

int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err) {
  return read_language_source(disk, path, tables, err, kThisSourceBuild, nullptr);
}

}  // namespace compiler
