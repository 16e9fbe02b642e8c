// Decimal numbers of configuration texts in this build's integer width: the
// numbers of config_grammar.h (read as formatted input reads "%d", saturating
// instead of overflowing) kept to their low bits in two's complement. So
// 65537 is stored as 1 in the 16-bit build, and a 30-digit number as -1 (the
// low bits of the saturated maximum).
#pragma once

#include "build_settings.h"

namespace converter {

// Reads one number from `*text`; on success stores it, moves `*text` behind
// its last digit and returns true. Without digits returns false; `*text` is
// then unspecified.
bool scan_decimal(const char** text, build_settings::Integer* value);

// Scans `text` as numbers separated by the literal characters of
// `separators` ("%d:%d/%d.%d" is separators ":/."): reads up to
// strlen(separators) + 1 numbers (at most 4) into `values` and returns how many were
// stored. A separator must stand exactly where it is expected (white space
// is skipped only in front of a number); anything after the last number
// read is ignored.
int scan_numbers(const char* text, const char* separators, build_settings::Integer* values);

// One number, or 0 when the text holds none at its start.
build_settings::Integer read_decimal(const char* text);

}  // namespace converter
