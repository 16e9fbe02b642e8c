// Settings of the 16-bit build (DOS): cfgconv and langcomp.
#pragma once

#include <cstdint>

namespace build_settings {

inline constexpr char kBuildName[] = "16-bit";

// Converter: integer width of its values and of the integer fields of its
// records (the 16-bit layout of Corvane.Prm and Mail.Sys).
using Integer = std::int16_t;
using UnsignedInteger = std::uint16_t;

// Converter: DOS finds an environment variable only under its exact name.
inline constexpr bool kEnvironmentNameIgnoresCase = false;

// Compiler: source lines behind "?DOS" belong to this build.
inline constexpr char kPlatformName[] = "DOS";

// Compiler: exit code of every failed run.
inline constexpr int kFailureExitCode = 1;

// Compiler: width of the message count declared by the header line.
using DeclaredMessageCount = std::int16_t;

// Compiler: a 'P' line's product code is taken as its low 16 bits, signed.
inline constexpr bool kProductCodeIsShort = true;

}  // namespace build_settings
