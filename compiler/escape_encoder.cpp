#include "compiler/escape_encoder.h"

#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/terminal_controls.h"

namespace compiler {

namespace {

bool is_digit_of(char c, int base) {
  if (base == 8) return platform::is_octal_digit(c);
  if (base == 16) return platform::is_hex_digit(c);
  return false;
}

enum class Form { kRaw, kNamed, kNumeric };

// A byte that is written as it is in any text, wherever it stands, unless
// it is a digit behind a numeric escape: printable, no blank, and neither
// the escape character nor the comment character.
bool stands_for_itself(char c) { return c > ' ' && c < 0x7F && c != '\\' && c != ';'; }

// How a byte is written when nothing before it constrains it.
Form form_of(std::string_view bytes, std::size_t i, TextKind kind, Style style,
             const char** named) {
  const char c = bytes[i];
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case '\\': *named = "\\\\"; return Form::kNamed;
    case ';': *named = "\\;"; return Form::kNamed;  // else a comment would start
    case '\n': *named = "\\n"; return Form::kNamed;
    case '\r':
      if (style == Style::kCompact) return Form::kRaw;
      *named = "\\r";
      return Form::kNamed;
    case ' ':
      if (kind == TextKind::kAnsi || (style == Style::kReadable && i + 1 == bytes.size())) {
        *named = "\\b";
        return Form::kNamed;
      }
      return Form::kRaw;
    default:
      // Control bytes are written as numbers, so a text editor or the line
      // reader (which drops the CR of a CR LF pair) cannot change them, and
      // a terminal that shows the source does not act on them.
      // Behind the first zero byte of an ANSI text the reader stores zeros
      // whatever was decoded there: one character each is enough.
      if (byte == 0 && kind == TextKind::kAnsi && style == Style::kCompact &&
          bytes.substr(0, i).find('\0') != std::string_view::npos) {
        *named = ".";
        return Form::kNamed;
      }
      if (byte == 0 || (style == Style::kReadable && platform::in_terminal_control(bytes, i))) {
        return Form::kNumeric;
      }
      return Form::kRaw;
  }
}

struct NumericEscape {
  std::string text;
  int base;
};

// A numeric escape that the raw character behind it (if any) cannot extend:
// the shorter form when it is safe, else the other form when that costs no
// more than escaping the character behind; else the shorter, and the
// character behind it is escaped in its turn.
NumericEscape numeric_escape(unsigned value, int next_raw) {
  // A zero is "\0" alone unless what follows could be read as its number:
  // an octal digit, or blanks or a sign before one. Then it is "\00".
  if (value == 0) {
    const bool starts_number = next_raw >= 0 && (is_digit_of(static_cast<char>(next_raw), 8) ||
                                                 std::strchr(" \t\n\v\f\r+-", next_raw) != nullptr);
    return starts_number ? NumericEscape{"\\00", 8} : NumericEscape{"\\0", 8};
  }
  const NumericEscape octal{"\\0" + lower_case_digits(value, 8), 8};
  const NumericEscape hex{"\\x" + lower_case_digits(value, 16), 16};
  auto safe = [&](const NumericEscape& escape) {
    return next_raw < 0 || !is_digit_of(static_cast<char>(next_raw), escape.base);
  };
  const bool octal_shorter = octal.text.size() < hex.text.size();
  const NumericEscape& shorter = octal_shorter ? octal : hex;
  const NumericEscape& longer = octal_shorter ? hex : octal;
  if (safe(shorter)) return shorter;
  if (safe(longer) && longer.text.size() <= shorter.text.size() + 1) return longer;
  return shorter;
}

}  // namespace

std::string lower_case_digits(unsigned value, int base) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const unsigned shift = base == 16 ? 4 : 3;
  char text[16];
  char* const end = text + sizeof text;
  char* at = end;
  do {
    *--at = kDigits[value & ((1U << shift) - 1)];
    value >>= shift;
  } while (value != 0);
  return std::string(at, end);
}

std::string escape_text(std::string_view bytes, TextKind kind, Style style) {
  std::string text;
  append_escaped(text, bytes, kind, style);
  return text;
}

void append_escaped(std::string& text, std::string_view bytes, TextKind kind, Style style) {
  text.reserve(text.size() + bytes.size() + 8);
  int open_base = 0;  // the base of a numeric escape just written, else 0
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Most of a text stands for itself and is copied a run at a time; so
    // does a blank in a message, but for one at its end.
    auto plain = [&](std::size_t at) {
      return stands_for_itself(bytes[at]) ||
             (bytes[at] == ' ' && kind == TextKind::kMessage && at + 1 < bytes.size());
    };
    if (open_base == 0 && plain(i)) {
      std::size_t end = i + 1;
      while (end < bytes.size() && plain(end)) ++end;
      text.append(bytes.data() + i, end - i);
      i = end - 1;
      continue;
    }
    const char c = bytes[i];
    const char* named = nullptr;
    Form form = form_of(bytes, i, kind, style, &named);
    if (form == Form::kRaw && is_digit_of(c, open_base)) {
      // "\7" is a 7, but "\0" starts an octal number and "\b" is a blank.
      if (c == '0' || c == 'b') {
        form = Form::kNumeric;
      } else {
        form = Form::kNamed;  // the digit behind a backslash
      }
    }
    switch (form) {
      case Form::kRaw:
        text += c;
        open_base = 0;
        break;
      case Form::kNamed:
        if (named != nullptr) {
          text += named;
        } else {
          text += '\\';
          text += c;
        }
        open_base = 0;
        break;
      case Form::kNumeric: {
        int next_raw = -1;
        if (i + 1 < bytes.size()) {
          const char* unused = nullptr;
          if (form_of(bytes, i + 1, kind, style, &unused) == Form::kRaw) {
            next_raw = static_cast<unsigned char>(bytes[i + 1]);
          }
        }
        const NumericEscape escape = numeric_escape(static_cast<unsigned char>(c), next_raw);
        text += escape.text;
        open_base = escape.base;
        break;
      }
    }
  }
  if (style == Style::kCompact && !bytes.empty() && bytes.back() == '\r') text += ';';
}

}  // namespace compiler
