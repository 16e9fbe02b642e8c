// The source grammar's values for the build being compiled: the compiler of
// each build reads its sources with these.
#pragma once

#include "build_settings.h"
#include "source_grammar.h"

namespace compiler {

inline constexpr SourceBuild kThisSourceBuild =
    build_settings::kPlatformName[0] == 'O' ? kSourceBuild32 : kSourceBuild16;
static_assert(kThisSourceBuild.platform_name[0] == build_settings::kPlatformName[0] &&
              kThisSourceBuild.platform_name[1] == build_settings::kPlatformName[1] &&
              kThisSourceBuild.platform_name[2] == build_settings::kPlatformName[2] &&
              build_settings::kPlatformName[kPlatformNameLength] == '\0');
static_assert(kThisSourceBuild.declared_count_bits ==
              sizeof(build_settings::DeclaredMessageCount) * 8);
static_assert(kThisSourceBuild.product_code_bits ==
              (build_settings::kProductCodeIsShort ? 16 : 32));

}  // namespace compiler
