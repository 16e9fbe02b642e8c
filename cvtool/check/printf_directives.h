// The printf directives of a message: the mailer hands each message to
// printf with its own values, so a translation must read the same values, in
// the same order, as the message it replaces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

// What a directive takes from the values the mailer passes.
enum class PrintfValue {
  kNumber,        // int: d i o u x X c, with no length or with h or hh; a '*' width
  kLongNumber,    // long: l
  kWideNumber,    // ll, j, z, t
  kFloating,      // double: e f g a
  kLongFloating,  // long double: L with e f g a
  kText,          // s
  kPointer,       // p
  kCountPlace,    // n: a place where printf stores a count
  kUnknown,       // no conversion printf knows: what it takes is undefined
};

struct PrintfDirective {
  std::string written;              // as it stands in the text: "%-5d", "% s"
  std::vector<PrintfValue> values;  // a '*' width or precision takes a number first
};

// The directives of `text` in order; "%%" is none. A '%' at the end of the
// text, or one followed by no conversion, is an unknown directive.
std::vector<PrintfDirective> printf_directives(std::string_view text);

// Appends the directives of `text` as written, each followed by a zero byte:
// two messages read the same values in the same forms exactly when these
// are equal. Cheaper than the list where most messages match.
void append_directive_signature(std::string& signatures, std::string_view text);

// "a number", "a text", ...
const char* describe_value(PrintfValue value);

// Why a message with the directives `translation` goes wrong where the
// mailer passes the values of `reference`; empty when they are the same.
std::string directive_difference(const std::vector<PrintfDirective>& reference,
                                 const std::vector<PrintfDirective>& translation);

// Whether `translation` reads every value that `reference` passes, in the
// same order and of the same type, only in another form ("%5d" for "%d").
bool same_values(const std::vector<PrintfDirective>& reference,
                 const std::vector<PrintfDirective>& translation);

// The directives as a finding names them: "the directives '%s' '%u'", "the
// directive '%d'", "no directive".
std::string name_directives(const std::vector<PrintfDirective>& directives);

}  // namespace cvtool
