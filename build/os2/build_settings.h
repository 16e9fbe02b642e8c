// Settings of the 32-bit build (OS/2): cfgconvp and langcompp.
#pragma once

#include <cstdint>

namespace build_settings {

inline constexpr char kBuildName[] = "32-bit";

// Converter: integer width of its values and of the integer fields of its
// records (the 32-bit layout of Corvane.Prm and Mail.Sys).
using Integer = std::int32_t;
using UnsignedInteger = std::uint32_t;

// Converter: OS/2 finds an environment variable whatever the case of its name.
inline constexpr bool kEnvironmentNameIgnoresCase = true;

// Compiler: source lines behind "?OS2" belong to this build.
inline constexpr char kPlatformName[] = "OS2";

// Compiler: exit code of every failed run.
inline constexpr int kFailureExitCode = 255;

// Compiler: width of the message count declared by the header line.
using DeclaredMessageCount = std::int32_t;

// Compiler: a 'P' line's product code keeps its full converted value.
inline constexpr bool kProductCodeIsShort = false;

}  // namespace build_settings
