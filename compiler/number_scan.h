// The number conversions of the language source: the string-to-long
// conversion used by 'P' lines and by numeric escapes, and the formatted
// scans "%d" (header line), "%4x" ('A' lines) and "%hx" ('T' and 'U' lines).
//
// They follow the rules of the standard conversions with one fixed choice
// where those leave the result open: a long is 32 bits wide, as on the
// systems the language file is made for. A value beyond the long range
// saturates to the nearest limit (strtol's rule), and the scans, whose
// standard behaviour on overflow is undefined, take the same saturated value.
// Characters are classified as in the "C" locale, whatever their sign.
#pragma once

#include <cstdint>

namespace compiler {

struct LongConversion {
  std::int32_t value = 0;
  // Behind the last digit; the start of the text when no digit was found
  // (then the value is 0 and nothing counts as consumed).
  const char* end = nullptr;
};

// strtol(): optional white space, an optional sign, for base 16 an optional
// 0x or 0X prefix, then every digit of the base that follows.
LongConversion convert_long(const char* text, int base);

struct Scan {
  bool matched = false;  // false when no digit stood there
  std::uint32_t value = 0;
  const char* end = nullptr;
};

// scanf("%d"): a decimal number as convert_long() reads it.
Scan scan_decimal(const char* text);

// scanf("%x") with a field width (0 for none): white space is skipped, then
// at most `width` characters are taken for an optional sign, an optional
// 0x prefix and the hexadecimal digits. The value is unsigned and wraps on a
// minus sign as strtoul()'s does; beyond 32 bits it saturates to 0xFFFFFFFF.
Scan scan_hex(const char* text, int width);

}  // namespace compiler
