/*
 * Narrows the numbers that the wide scanners read to the build's integer width, so reading and
 * saturation finish before low_bits cuts bits off.
 */
#include "number_scan.h"

#include "config_grammar.h"

namespace converter {

namespace {

constexpr int kWidthBits = sizeof(build_settings::Integer) * 8;

build_settings::Integer low_bits(long long value) {
  return static_cast<build_settings::Integer>(keep_low_bits(value, kWidthBits));
}

}  // namespace

bool scan_decimal(const char** text, build_settings::Integer* value) {
  long long wide = 0;
  // Returning here leaves `*value` as it was.
  if (!scan_wide_decimal(text, &wide)) return false;
  *value = low_bits(wide);
  return true;
}

int scan_numbers(const char* text, const char* separators, build_settings::Integer* values) {
  long long wide[4] = {0, 0, 0, 0};
  // `stored` is at most 4; values beyond it keep what the caller had.
  const int stored = scan_wide_numbers(text, separators, wide);
  for (int i = 0; i < stored; ++i) values[i] = low_bits(wide[i]);
  return stored;
}

build_settings::Integer read_decimal(const char* text) { return low_bits(read_wide_decimal(text)); }

}  // namespace converter
