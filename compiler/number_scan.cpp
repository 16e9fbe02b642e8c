#include "compiler/number_scan.h"

#include "platform/ascii.h"

namespace compiler {

namespace {

constexpr std::uint64_t kLongMax = 0x7FFFFFFF;
constexpr std::uint64_t kUnsignedLongMax = 0xFFFFFFFF;

// Value of a digit in `base`, or -1 when the byte is none.
int digit_value(char c, int base) {
  int value;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    value = c - 'A' + 10;
  } else {
    return -1;
  }
  return value < base ? value : -1;
}

// The digits, sign and prefix of a number, read within `budget` characters
// (a negative budget is no limit). The magnitude is capped just above
// `limit` so that it never overflows however many digits follow.
struct Digits {
  bool found = false;
  bool negative = false;
  std::uint64_t magnitude = 0;
  const char* end = nullptr;
};

Digits read_digits(const char* p, int base, int budget, std::uint64_t limit) {
  Digits digits;
  auto room = [&budget](int n) { return budget < 0 || budget >= n; };
  if ((*p == '+' || *p == '-') && room(1)) {
    digits.negative = *p == '-';
    ++p;
    if (budget > 0) --budget;
  }
  // "0x" is a prefix only when a hexadecimal digit follows it; otherwise the
  // '0' alone is the number.
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && room(3) &&
      digit_value(p[2], 16) >= 0) {
    p += 2;
    if (budget > 0) budget -= 2;
  }
  while (room(1)) {
    const int value = digit_value(*p, base);
    if (value < 0) break;
    digits.found = true;
    digits.magnitude = digits.magnitude * base + value;
    if (digits.magnitude > limit) digits.magnitude = limit + 1;
    ++p;
    if (budget > 0) --budget;
  }
  digits.end = p;
  return digits;
}

const char* skip_space(const char* p) {
  while (platform::is_white_space(*p)) ++p;
  return p;
}

}  // namespace

LongConversion convert_long(const char* text, int base) {
  const Digits digits = read_digits(skip_space(text), base, -1, kLongMax + 1);
  LongConversion result;
  if (!digits.found) {
    result.end = text;
    return result;
  }
  result.end = digits.end;
  if (digits.negative) {
    const std::uint64_t magnitude =
        digits.magnitude > kLongMax + 1 ? kLongMax + 1 : digits.magnitude;
    result.value = static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  } else {
    const std::uint64_t magnitude = digits.magnitude > kLongMax ? kLongMax : digits.magnitude;
    result.value = static_cast<std::int32_t>(magnitude);
  }
  return result;
}

Scan scan_decimal(const char* text) {
  const LongConversion conversion = convert_long(text, 10);
  Scan scan;
  scan.matched = conversion.end != text;
  scan.value = static_cast<std::uint32_t>(conversion.value);
  scan.end = conversion.end;
  return scan;
}

Scan scan_hex(const char* text, int width) {
  const Digits digits = read_digits(skip_space(text), 16, width > 0 ? width : -1, kUnsignedLongMax);
  Scan scan;
  scan.matched = digits.found;
  scan.end = digits.found ? digits.end : text;
  if (!digits.found) return scan;
  if (digits.magnitude > kUnsignedLongMax) {
    scan.value = 0xFFFFFFFF;
  } else {
    const auto magnitude = static_cast<std::uint32_t>(digits.magnitude);
    scan.value = digits.negative ? 0u - magnitude : magnitude;
  }
  return scan;
}

}  // namespace compiler
