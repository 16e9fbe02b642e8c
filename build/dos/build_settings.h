// The build these programs are: the 16-bit build (DOS), cfgconv and
// langcomp.
#pragma once

#include "build/build_variants.h"

namespace build_settings {

inline constexpr const build_variants::BuildVariant& kThisBuild = build_variants::kDosBuild;

}  // namespace build_settings
