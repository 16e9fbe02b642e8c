/*
 * Splits a message into its printf directives, works out which argument types each one consumes,
 * and words how a translation's directives depart from the reference's. One scanner,
 * scan_directives, walks the text and hands each directive to a callback; printf_directives turns
 * these into a list and append_directive_signature into a flat string, so both see the same
 * directives. Comparison works on the flattened value lists first, since a wrong type or count
 * matters more than spelling, and looks at the written form only when the values agree. Nothing is
 * kept between calls.
 */
#include "cvtool/check/printf_directives.h"

#include <algorithm>
#include <cstring>

#include "cvtool/check/findings.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

using platform::is_digit;

// The value a conversion takes with the length modifier `length` ("", "h",
// "l", ...).
PrintfValue value_of(char conversion, std::string_view length) {
  // Integer conversions come first because h and hh still take an int: a short or char argument is
  // promoted when passed to a variadic function. So "%hd" and "%d" take the same value, while
  // "%ld" does not.
  if (std::strchr("diouxXc", conversion) != nullptr) {
    if (length.empty() || length == "h" || length == "hh") return PrintfValue::kNumber;
    if (length == "l") return PrintfValue::kLongNumber;
    // L belongs to the floating conversions. What is left after this line is ll, j, z and t, which
    // all count as wide.
    if (length == "L") return PrintfValue::kUnknown;
    return PrintfValue::kWideNumber;
  }
  if (std::strchr("eEfFgGaA", conversion) != nullptr) {
    // An l changes nothing here, so "%lf" and "%f" both read a double; a length other than l or L
    // makes the directive unknown.
    if (length.empty() || length == "l") return PrintfValue::kFloating;
    return length == "L" ? PrintfValue::kLongFloating : PrintfValue::kUnknown;
  }
  // A length on s or p, as in "%ls", makes the directive unknown. With n the length is let
  // through, because it still takes a place to store a count.
  if (!length.empty() && conversion != 'n') return PrintfValue::kUnknown;
  switch (conversion) {
    case 's': return PrintfValue::kText;
    case 'p': return PrintfValue::kPointer;
    case 'n': return PrintfValue::kCountPlace;
    default: return PrintfValue::kUnknown;
  }
}

// The length modifier at `at`, longest first.
std::string_view length_at(std::string_view text, std::size_t at) {
  // Two-letter lengths must stand before their one-letter beginnings: with "l" first, "%lld" would
  // give the length "l" and the conversion 'l', which is unknown.
  static constexpr std::string_view kLengths[] = {"hh", "ll", "h", "l", "j", "z", "t", "L"};
  for (std::string_view length : kLengths) {
    // Needs `at` to be no greater than the text's size, or substr throws. At the very end it
    // yields an empty view, which matches no length.
    if (text.substr(at, length.size()) == length) return length;
  }
  return {};
}

// Flattens the directives into the sequence of arguments printf would fetch: "%*d %s" gives
// number, number, text. Positions in this list are what directive_taking maps back to a directive.
std::vector<PrintfValue> values_of(const std::vector<PrintfDirective>& directives) {
  std::vector<PrintfValue> values;
  for (const PrintfDirective& directive : directives) {
    values.insert(values.end(), directive.values.begin(), directive.values.end());
  }
  return values;
}

// The first directive that takes the value at `index` of all values.
const PrintfDirective& directive_taking(const std::vector<PrintfDirective>& directives,
                                        std::size_t index) {
  for (const PrintfDirective& directive : directives) {
    // With "%*d %s" and index 2, the first directive holds two values, so index drops to 0 and
    // "%s" is returned.
    if (index < directive.values.size()) return directive;
    index -= directive.values.size();
  }
  // Not reached while index is below the total number of values, which both calls in
  // directive_difference make sure of.
  return directives.back();
}

}  // namespace

namespace {

// Calls `visit(written, values)` for each directive of `text`, in order.
template <typename Visit>
void scan_directives(std::string_view text, Visit visit) {
  std::size_t at = text.find('%');
  while (at != std::string_view::npos) {
    // Three places are enough: one '*' width, one '*' precision and the conversion itself, filled
    // in the order printf fetches them.
    PrintfValue values[3];
    std::size_t count = 0;
    std::size_t next = at + 1;
    while (next < text.size() && std::strchr("-+ #0", text[next]) != nullptr) ++next;
    // Takes either one '*', which uses up an argument, or a run of digits, which uses up none and
    // may be empty.
    const auto width_or_precision = [&] {
      if (next < text.size() && text[next] == '*') {
        values[count++] = PrintfValue::kNumber;
        ++next;
        return;
      }
      while (next < text.size() && is_digit(text[next])) ++next;
    };
    width_or_precision();
    if (next < text.size() && text[next] == '.') {
      ++next;
      width_or_precision();
    }
    const std::string_view length = length_at(text, next);
    next += length.size();
    // Tested only after flags, width, precision and length are passed, so "%5%" yields no
    // directive either. The search goes on behind the second '%', which therefore cannot start a
    // directive of its own.
    if (next < text.size() && text[next] == '%') {
      at = text.find('%', next + 1);  // "%%": a percent sign, no directive
      continue;
    }
    if (next < text.size()) {
      // Whatever character stands here is taken into the directive, known or not: "%y" is written
      // as "%y" and "100%\n" gives a '%' with the line feed.
      values[count++] = value_of(text[next], length);
      ++next;
    } else {
      values[count++] = PrintfValue::kUnknown;
    }
    // `written` points into `text` and `values` into this round's array, so a visitor that keeps
    // either must copy it.
    visit(text.substr(at, next - at), values, count);
    at = text.find('%', next);
  }
}

}  // namespace

std::vector<PrintfDirective> printf_directives(std::string_view text) {
  std::vector<PrintfDirective> directives;
  scan_directives(text,
                  [&](std::string_view written, const PrintfValue* values, std::size_t count) {
                    directives.push_back(PrintfDirective{
                        std::string(written), std::vector<PrintfValue>(values, values + count)});
                  });
  return directives;
}

void append_directive_signature(std::string& signatures, std::string_view text) {
  // Adds to what the string already holds, so one string can gather the signatures of several
  // texts. The value types are ignored, as the written form determines them.
  scan_directives(text, [&](std::string_view written, const PrintfValue*, std::size_t) {
    signatures += written;
    signatures += '\0';
  });
}

// The phrases are set into the middle of the sentences directive_difference builds, hence the
// article and the lack of a capital.
const char* describe_value(PrintfValue value) {
  switch (value) {
    case PrintfValue::kNumber: return "a number";
    case PrintfValue::kLongNumber: return "a long number";
    case PrintfValue::kWideNumber: return "a wide number";
    case PrintfValue::kFloating: return "a floating-point number";
    case PrintfValue::kLongFloating: return "a long floating-point number";
    case PrintfValue::kText: return "a text";
    case PrintfValue::kPointer: return "a pointer";
    case PrintfValue::kCountPlace: return "a place to store a count";
    case PrintfValue::kUnknown: return "an undefined value";
  }
  return "";
}

bool same_values(const std::vector<PrintfDirective>& reference,
                 const std::vector<PrintfDirective>& translation) {
  const std::vector<PrintfValue> passed = values_of(reference);
  const std::vector<PrintfValue> read = values_of(translation);
  // Equal lists are not enough: two messages that both hold "%y" are not called the same, since
  // what an unknown directive reads is undefined.
  return passed == read && std::find(read.begin(), read.end(), PrintfValue::kUnknown) == read.end();
}

std::string directive_difference(const std::vector<PrintfDirective>& reference,
                                 const std::vector<PrintfDirective>& translation) {
  const std::vector<PrintfValue> passed = values_of(reference);
  const std::vector<PrintfValue> read = values_of(translation);
  std::size_t index = 0;
  while (index < passed.size() && index < read.size() && passed[index] == read[index]) ++index;
  // Goes before the other cases so that a stray '%' is named as such. For "Done" against "Fertig
  // zu 100%" the unknown value lies past the end of `passed` and would otherwise be told as an
  // extra value.
  if (index < read.size() && read[index] == PrintfValue::kUnknown) {
    return quoted(directive_taking(translation, index).written) +
           " is no directive printf knows: what the mailer shows there is undefined";
  }
  if (index < passed.size() && index < read.size()) {
    return std::string("the mailer passes ") + describe_value(passed[index]) +
           " where this message reads " + describe_value(read[index]);
  }
  if (index < read.size()) {
    return std::string("this message reads ") + describe_value(read[index]) +
           " that the mailer does not pass";
  }
  if (index < passed.size()) {
    // Names the reference's directive, as the translation has none at this place: "%*d" against
    // "%d" stops at index 1, which still belongs to "%*d".
    return std::string("the mailer passes ") + describe_value(passed[index]) + " for " +
           quoted(directive_taking(reference, index).written) + " that this message does not show";
  }
  // The same values, each read as it is passed: only their form differs.
  for (std::size_t i = 0; i < reference.size() && i < translation.size(); ++i) {
    // Only the first pair that differs in writing is told, so "%5d" against "%-5d" gives one
    // sentence however many follow.
    if (reference[i].written != translation[i].written) {
      return "the same value is shown in another form: " + quoted(translation[i].written) +
             " where the reference has " + quoted(reference[i].written);
    }
  }
  if (reference.size() != translation.size()) {
    return "the same values are shown in another form: " + name_directives(translation) +
           " where the reference has " + name_directives(reference);
  }
  return {};
}

std::string name_directives(const std::vector<PrintfDirective>& directives) {
  if (directives.empty()) return "no directive";
  std::string named = directives.size() == 1 ? "the directive" : "the directives";
  for (const PrintfDirective& directive : directives) named += ' ' + quoted(directive.written);
  return named;
}

}  // namespace cvtool
