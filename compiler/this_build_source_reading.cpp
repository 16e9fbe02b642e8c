#include <string>

#include "build_settings.h"
#include "compiler/language_source_reader.h"

namespace compiler {

// A platform prefix is '?' and a name of this length.
static_assert(std::char_traits<char>::length(build_settings::kThisBuild.platform_name) ==
              kPlatformNameLength);

int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err) {
  return read_language_source(disk, path, tables, err, build_settings::kThisBuild, nullptr);
}

}  // namespace compiler
