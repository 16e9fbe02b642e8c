#include "number_scan.h"

#include <climits>

#include "text_operations.h"

namespace converter {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

build_settings::Integer low_bits(long long value) {
  // Conversion to unsigned and then to a narrower signed type is modular in
  // C++20, so this keeps the low bits without undefined behaviour.
  return static_cast<build_settings::Integer>(
      static_cast<build_settings::UnsignedInteger>(static_cast<unsigned long long>(value)));
}

}  // namespace

bool scan_decimal(const char** text, build_settings::Integer* value) {
  const char* p = *text;
  while (is_white_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(*p)) return false;
  long long magnitude = 0;
  for (; is_digit(*p); ++p) {
    const int digit = *p - '0';
    if (magnitude > (LLONG_MAX - digit) / 10) {
      magnitude = LLONG_MAX;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  *value = low_bits(negative ? -magnitude : magnitude);
  *text = p;
  return true;
}

int scan_numbers(const char* text, const char* separators, build_settings::Integer* values) {
  int stored = 0;
  const char* p = text;
  for (;;) {
    if (!scan_decimal(&p, &values[stored])) return stored;
    ++stored;
    if (separators[stored - 1] == '\0' || *p != separators[stored - 1]) return stored;
    ++p;
  }
}

build_settings::Integer read_decimal(const char* text) {
  build_settings::Integer value = 0;
  return scan_decimal(&text, &value) ? value : 0;
}

}  // namespace converter
