#include "cvtool/check/text_misreadings.h"

#include <algorithm>
#include <cstring>

#include "compiler/number_scan.h"
#include "cvtool/check/findings.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

using platform::is_blank;

constexpr char kEscape = '\x1b';

// Walks `written` as the decoder does, calling `escape(backslash)` for the
// backslash of each escape; where decoding stops: at the zero byte, the
// line feed or the ';' that ends it.
template <typename OnEscape>
const char* walk_escapes(const char* written, OnEscape escape) {
  const char* read = written;
  for (;;) {
    const char c = *read;
    if (c == '\0' || c == '\n' || c == ';') return read;
    if (c != '\\') {
      ++read;
      continue;
    }
    escape(read);
    const char next = read[1];
    if (next == '\0' || next == '\n') return read + 1;
    read += 2;
    if (next == 'x' || next == 'X' || next == '0') {
      read = compiler::convert_long(read, next == '0' ? 8 : 16).end;
    }
  }
}

// What the author of an escape the decoder does not know most likely wanted.
std::string meant(char c) {
  if (platform::is_digit(c)) {
    return "a byte by its number is written \\xHH, in hexadecimal, or \\0OOO, in octal";
  }
  switch (c) {
    case 't': return "a tab is written \\x09";
    case 'e':
    case 'E': return "an escape character is written \\x1b";
    case 'a': return "a bell is written \\x07";
    case 'N':
    case 'R':
    case 'B': return std::string("escapes are lower case: \\") + platform::to_lower(c);
    default: return "the escapes are \\n, \\r, \\b, \\xHH, \\0OOO, \\\\ and \\;";
  }
}

UnknownEscape unknown_escape(const char* backslash) {
  const char c = backslash[1];
  if (c == '\0' || c == '\n') {
    return {FindingCode::kBackslashAtTextEnd,
            "a backslash at the end of the text escapes nothing: it is dropped"};
  }
  // A digit is most likely the start of a number: it is shown with the
  // digits that follow it.
  std::size_t length = 1;
  if (platform::is_digit(c)) {
    while (length < 4 && platform::is_hex_digit(backslash[1 + length])) ++length;
  }
  const std::string as_read(backslash + 1, length);
  return {FindingCode::kUnknownEscape, quoted("\\" + as_read) + " is no escape: it is read as " +
                                           quoted(as_read) + ", the backslash dropped (" +
                                           meant(c) + ")"};
}

bool is_known_escape(char c) {
  // '"', '\'' and '?' stand for themselves in C as here.
  return c != '\0' && std::strchr("nrbxX0\\;\"'?", c) != nullptr;
}

// Whether `decoded` ends inside a control sequence: behind an escape
// character, or behind ESC [ and parameters that no final byte closed.
bool ends_inside_control_sequence(std::string_view decoded) {
  const std::size_t escape = decoded.rfind(kEscape);
  if (escape == std::string_view::npos) return false;
  const std::string_view after = decoded.substr(escape + 1);
  if (after.empty()) return true;
  if (after[0] != '[') return false;
  return std::all_of(after.begin() + 1, after.end(), [](char c) { return c >= 0x20 && c <= 0x3F; });
}

// Whether `text`, blanks at its end aside, ends with the escape of a line
// feed or a carriage return.
bool ends_with_line_end_escape(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text.size() >= 2 && text[text.size() - 2] == '\\' &&
         (text.back() == 'n' || text.back() == 'r');
}

}  // namespace

std::vector<UnknownEscape> unknown_escapes(const char* written) {
  std::vector<UnknownEscape> escapes;
  walk_escapes(written, [&](const char* backslash) {
    if (!is_known_escape(backslash[1])) escapes.push_back(unknown_escape(backslash));
  });
  return escapes;
}

std::string semicolon_cut(const char* written, std::string_view decoded, DecodedText kind) {
  const char* const stop = walk_escapes(written, [](const char*) {});
  if (*stop != ';') return {};
  const char* const rest = stop + 1;
  const std::string cut_off(rest, std::strcspn(rest, "\n"));
  if (cut_off.find_first_not_of(" \t") == std::string::npos) return {};
  bool cuts = kind == DecodedText::kAnsi;
  if (!cuts) {
    const bool line_feed = !decoded.empty() && decoded.back() == '\n';
    const bool between_words = stop != written && !is_blank(stop[-1]) && !is_blank(rest[0]);
    cuts = ends_inside_control_sequence(decoded) ||
           (!line_feed && (between_words || ends_with_line_end_escape(cut_off)));
  }
  if (!cuts) return {};
  return std::string("';' ends the ") + (kind == DecodedText::kAnsi ? "ANSI text" : "message") +
         ": " + quoted(cut_off) + " is read as a comment (a ';' in the text is written \\;)";
}

}  // namespace cvtool
