// The build these programs are: the 32-bit build (OS/2), cfgconvp and
// langcompp.
#pragma once

#include "build/build_variants.h"

namespace build_settings {

inline constexpr const build_variants::BuildVariant& kThisBuild = build_variants::kOs2Build;

}  // namespace build_settings
