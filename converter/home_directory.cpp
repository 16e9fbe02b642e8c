/*
 * Finds a variable in an environment array and makes its value the home directory. The disk is
 * asked about the configuration only when the variable is set, and the value is normalised only
 * once it is sure to be used.
 */
#include "converter/home_directory.h"

#include <cstring>

#include "converter/text_operations.h"

namespace converter {

namespace {

bool same_name(const char* entry, std::size_t length, const char* name, bool ignore_case) {
  // Equal lengths keep name[i] in bounds and stop a mere prefix from matching.
  if (std::strlen(name) != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const bool equal = ignore_case ? to_upper(entry[i]) == to_upper(name[i]) : entry[i] == name[i];
    if (!equal) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> find_environment(char** environment, const char* name,
                                            bool ignore_case) {
  if (environment == nullptr) return std::nullopt;
  for (char** entry = environment; *entry != nullptr; ++entry) {
    // The name ends at the first equals sign, so "A=b=c" gives the value "b=c".
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    if (same_name(*entry, static_cast<std::size_t>(equals - *entry), name, ignore_case)) {
      return std::string(equals + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::string> settle_home_directory(platform::Disk& disk, char** environment,
                                                 bool name_ignores_case) {
  std::optional<std::string> value = find_environment(environment, "CORVANE", name_ignores_case);
  // A configuration in the current directory wins over the variable.
  if (!value || disk.path_kind("Corvane.Cfg") != platform::PathKind::kMissing) return std::nullopt;
  trim_add_backslash_and_capitalize(*value);
  return value;
}

}  // namespace converter
