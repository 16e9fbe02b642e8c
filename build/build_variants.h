// The two builds of the programs and every width, name and code that tells
// them apart. A program of one build reads its own through
// build_settings::kThisBuild (build/<variant>/build_settings.h); cvtool and
// the grammars, which serve both builds, take either by reference.
#pragma once

#include <cstdint>
#include <type_traits>

namespace build_variants {

struct BuildVariant {
  // "32-bit" or "16-bit": --version, --help and the compiler's banner.
  const char* build_name;
  // Converter: integer width of its values and of the integer fields of its
  // records.
  int width_bits;
  // Converter: finds CORVANE in the environment whatever its letter case.
  bool environment_name_ignores_case;
  // Compiler: source lines behind "?<platform_name>" belong to this build.
  const char* platform_name;
  // Compiler: exit code of every failed run.
  int failure_exit_code;
  // Compiler: width of the message count that the header line declares.
  int declared_count_bits;
  // Compiler: width that a 'P' line's product code keeps (16: its low 16
  // bits, signed).
  int product_code_bits;
};

// OS/2: cfgconvp and langcompp.
inline constexpr BuildVariant kOs2Build{"32-bit", 32, true, "OS2", 255, 32, 32};
// DOS: cfgconv and langcomp.
inline constexpr BuildVariant kDosBuild{"16-bit", 16, false, "DOS", 1, 16, 16};

// Both builds, the 32-bit one first, for what serves them alike.
inline constexpr const BuildVariant* kBuilds[] = {&kOs2Build, &kDosBuild};

// The integer types of a width in bits (16 or 32).
template <int bits>
using SignedInteger = std::conditional_t<bits == 32, std::int32_t, std::int16_t>;
template <int bits>
using UnsignedInteger = std::make_unsigned_t<SignedInteger<bits>>;

}  // namespace build_variants
