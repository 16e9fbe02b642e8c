// How findings and merge comments name a build.
#pragma once

#include <string>

#include "build/build_variants.h"

namespace cvtool {

// "32-bit build".
inline std::string build_name(const build_variants::BuildVariant& build) {
  return std::string(build.build_name) + " build";
}

// " in the 32-bit build": the build a message stands in alone, by its place
// in build_variants::kBuilds.
inline std::string in_build(int build) {
  return " in the " + build_name(*build_variants::kBuilds[build]);
}

}  // namespace cvtool
