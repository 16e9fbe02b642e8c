#include "converter/config_grammar.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "converter/text_operations.h"

namespace converter {

namespace {

// The digit's value, or more than 9 for any other byte.
unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

}  // namespace

std::optional<Keyword> match_keyword(const char* line) {
  // A shorter line ends at its zero byte, which no keyword letter matches.
  return match_keyword(line, std::strlen(line));
}

bool scan_wide_decimal(const char** text, long long* value) {
  const char* p = *text;
  while (is_white_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned digit = digit_value(*p);
  if (digit > 9) return false;
  // No number of up to 18 digits can overflow; only longer ones need the
  // test, and saturate.
  const char* const last_unchecked = p + 17;
  long long magnitude = digit;
  while ((digit = digit_value(*++p)) <= 9 && p <= last_unchecked) {
    magnitude = magnitude * 10 + digit;
  }
  for (; digit <= 9; digit = digit_value(*++p)) {
    const auto d = static_cast<long long>(digit);
    magnitude = magnitude > (LLONG_MAX - d) / 10 ? LLONG_MAX : magnitude * 10 + d;
  }
  *value = negative ? -magnitude : magnitude;
  *text = p;
  return true;
}

int scan_wide_numbers(const char* text, const char* separators, long long* values) {
  int stored = 0;
  const char* p = text;
  for (;;) {
    if (!scan_wide_decimal_inline(&p, &values[stored])) return stored;
    ++stored;
    if (separators[stored - 1] == '\0' || *p != separators[stored - 1]) return stored;
    ++p;
  }
}

long long read_wide_decimal(const char* text) {
  long long value = 0;
  return scan_wide_decimal_inline(&text, &value) ? value : 0;
}

long long keep_low_bits(long long value, int width_bits) {
  // Unsigned arithmetic keeps the low bits without undefined behaviour; the
  // top bit kept is the sign.
  const unsigned long long bits = static_cast<unsigned long long>(value);
  if (width_bits >= 64) return value;
  const unsigned long long mask = (1ULL << width_bits) - 1;
  const unsigned long long sign = 1ULL << (width_bits - 1);
  const unsigned long long low = bits & mask;
  return (low & sign) != 0 ? -static_cast<long long>(mask - low) - 1 : static_cast<long long>(low);
}

AddressScan scan_address(const char* text) {
  // One pass for both forms: the separator behind the first number tells
  // which form can still take the text. A full form that fails after its
  // ':' fails the short form too, whose second character would be ':'.
  AddressScan scan;
  const char* p = text;
  long long first = 0;
  if (!scan_wide_decimal_inline(&p, &first)) return scan;
  long long numbers[3] = {0, 0, 0};
  if (*p == ':') {
    ++p;
    if (!scan_wide_decimal_inline(&p, &numbers[0]) || *p != '/') return scan;
    ++p;
    if (!scan_wide_decimal_inline(&p, &numbers[1])) return scan;
    if (*p == '.') {
      ++p;
      scan_wide_decimal_inline(&p, &numbers[2]);
    }
    scan.form = AddressForm::kFull;
    scan.zone = first;
    scan.net = numbers[0];
    scan.node = numbers[1];
    scan.point = numbers[2];
    scan.rest = p;
    return scan;
  }
  if (*p != '/') return scan;
  ++p;
  if (!scan_wide_decimal_inline(&p, &numbers[0])) return scan;
  if (*p == '.') {
    ++p;
    scan_wide_decimal_inline(&p, &numbers[1]);
  }
  scan.form = AddressForm::kShort;
  scan.net = first;
  scan.node = numbers[0];
  scan.point = numbers[1];
  scan.rest = p;
  return scan;
}

IncludeDecision decide_include(int depth, int includes_read) {
  if (depth >= kMaxIncludeDepth) return IncludeDecision::kTooDeep;
  if (includes_read >= kMaxIncludesRead) return IncludeDecision::kTooMany;
  return IncludeDecision::kFollow;
}

PrimaryAddress move_point_onto_private_net(PrimaryAddress primary, long long private_net) {
  if (primary.point != 0) {
    primary.node = primary.point;
    primary.net = private_net;
    primary.point = 0;
  }
  return primary;
}

bool is_session_complete(const PrimaryAddress& moved, const SessionTexts& texts) {
  return moved.zone != 0 && moved.net != 0 && texts.system_name && texts.sysop_name &&
         texts.hold_path && texts.netfile_path && texts.netmail_path;
}

}  // namespace converter
