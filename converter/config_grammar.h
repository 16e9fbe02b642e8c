// The grammar of the converter's configuration files, apart from any build:
// the keywords, what a comment is, the two address forms, the
// Include limits and decimal numbers of any width. The readers of both
// builds and `cvtool check` use these same rules, with the build's values
// (its integer width, how it looks up CORVANE) passed in, so the check can
// never read a line differently from the converter.
#pragma once

#include <cstddef>
#include <optional>

#include "build/build_variants.h"
#include "converter/keyword_match.h"

namespace converter {

// Entries of the address table; a further accepted address is ignored.
inline constexpr int kMaxAddresses = 15;

// A single read takes at most this many characters; a longer line arrives
// as several chunks, each handled as a line of its own.
inline constexpr std::size_t kReadLimit = 254;

// Nested Includes deeper than this are passed over in silence, so that a
// file including itself ends long before the stack or the open-file table
// does. Corvane.Evt and Corvane.Cfg are level 0.
inline constexpr int kMaxIncludeDepth = 32;

// At most this many Include lines are followed in one run; later ones are
// passed over in silence like the deep ones. The depth cap alone does not
// bound the work: a file that includes itself twice would be read 2^32 times.
inline constexpr int kMaxIncludesRead = 256;

// The keyword that begins the zero-terminated `line`, letter case ignored.
std::optional<Keyword> match_keyword(const char* line);

// Whether the `visible` characters at `text` (those before its first zero
// byte) are a comment line: '%' or ';' in the first column. No keyword
// starts with either, so the reading passes a comment over as it passes
// over any line without a keyword.
inline bool is_comment_line(const char* text, std::size_t visible) {
  return visible > 0 && (text[0] == '%' || text[0] == ';');
}

// Reads one number as formatted input reads "%d": leading white space, an
// optional sign, then digits; the first other character ends it. A value too
// large for any integer saturates instead of overflowing. On success stores
// the value, moves `*text` behind its last digit and returns true; without
// digits returns false and `*text` is unspecified.
bool scan_wide_decimal(const char** text, long long* value);
// The same, inline for the common case: up to 18 digits right at `*text`
// (every field of an address); anything else is left to the call above.
inline bool scan_wide_decimal_inline(const char** text, long long* value) {
  const char* p = *text;
  auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
  if (digit > 9) return scan_wide_decimal(text, value);
  const char* const last_unchecked = p + 17;
  long long magnitude = digit;
  while ((digit = static_cast<unsigned>(static_cast<unsigned char>(*++p)) - '0') <= 9) {
    if (p > last_unchecked) return scan_wide_decimal(text, value);
    magnitude = magnitude * 10 + digit;
  }
  *value = magnitude;
  *text = p;
  return true;
}

// Scans `text` as numbers separated by the literal characters of
// `separators` ("%d:%d/%d.%d" is separators ":/."): reads up to
// strlen(separators) + 1 numbers into `values` and returns how many were
// stored. A separator must stand exactly where it is expected (white space
// is skipped only in front of a number); anything after the last number
// read is ignored.
int scan_wide_numbers(const char* text, const char* separators, long long* values);

// One number, or 0 when the text holds none at its start.
long long read_wide_decimal(const char* text);

// What a build stores for `value`: its low `width_bits` bits, two's
// complement, so 65537 is 1 in the 16-bit build.
long long keep_low_bits(long long value, int width_bits);

// The argument of a Point, Aka or Address line read in the first form that
// takes it: zone:net/node[.point] (at least three numbers), else
// net/node[.point] (at least two), whose zone is the reader's default_zone.
enum class AddressForm { kNone, kFull, kShort };

struct AddressScan {
  AddressForm form = AddressForm::kNone;
  long long zone = 0;  // kFull only
  long long net = 0;
  long long node = 0;
  long long point = 0;  // 0 when not given
  // Behind the last character the scan took, where the text that the
  // converter ignores begins; null for kNone.
  const char* rest = nullptr;
};

// `text` starts after the blanks that follow the keyword.
AddressScan scan_address(const char* text);

// Whether an Include line is followed, at nesting level `depth` (the level of
// the file that holds the line) after `includes_read` followed Include lines.
enum class IncludeDecision { kFollow, kTooDeep, kTooMany };

IncludeDecision decide_include(int depth, int includes_read);

// The primary address as the record keeps it, in either build's width.
struct PrimaryAddress {
  long long zone = 1;  // 1:-1/-1.0 until an address is read
  long long net = -1;
  long long node = -1;
  long long point = 0;
};

// What the record of one run holds besides its addresses: each text present
// or absent (a missing directory is an absent one).
struct SessionTexts {
  bool system_name = false;
  bool sysop_name = false;
  bool hold_path = false;
  bool netfile_path = false;
  bool netmail_path = false;
};

// A primary point address is moved onto the private net: node := point,
// net := private_net, point := 0. Any other address stays as it is.
PrimaryAddress move_point_onto_private_net(PrimaryAddress primary, long long private_net);

// Whether a record whose primary address has been moved so holds everything
// a Netmail session needs: zone and net not zero, and all five texts.
bool is_session_complete(const PrimaryAddress& moved, const SessionTexts& texts);

}  // namespace converter
