#include "cvtool/check/control_sequences.h"

#include <algorithm>

#include "cvtool/display_text.h"

namespace cvtool {

namespace {

constexpr char kEscape = '\x1B';

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Calls `visit(sequence)` for each control sequence of `text`, in order.
template <typename Visit>
void scan_controls(std::string_view text, Visit visit) {
  // The line feed that ends the text is compared as the line end, and so
  // is one that only blanks follow (the blanks before a comment on its
  // line): such a text has lost its line end, which is named once, as such.
  std::string_view before_blanks = text;
  while (!before_blanks.empty() && before_blanks.back() == ' ') before_blanks.remove_suffix(1);
  if (!before_blanks.empty() && before_blanks.back() == '\n') {
    text = before_blanks.substr(0, before_blanks.size() - 1);
  }
  std::size_t at = 0;
  while (at < text.size()) {
    if (!is_control(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    if (text[at] == kEscape && end < text.size() && text[end] == '[') {
      // ESC [, parameter bytes, intermediate bytes, one final byte.
      ++end;
      while (end < text.size() && text[end] >= 0x30 && text[end] <= 0x3F) ++end;
      while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2F) ++end;
      if (end < text.size() && text[end] >= 0x40 && text[end] <= 0x7E) ++end;
    }
    visit(text.substr(at, end - at));
    at = end;
  }
}

}  // namespace

std::vector<std::string> control_sequences(std::string_view text) {
  std::vector<std::string> sequences;
  scan_controls(text, [&](std::string_view sequence) { sequences.emplace_back(sequence); });
  return sequences;
}

void append_control_signature(std::string& signatures, std::string_view text) {
  scan_controls(text, [&](std::string_view sequence) {
    signatures += sequence;
    signatures += '\0';
  });
}

std::string name_controls(const std::vector<std::string>& controls) {
  if (controls.empty()) return "no control sequence";
  std::string named = controls.size() == 1 ? "the control sequence" : "the control sequences";
  for (const std::string& sequence : controls) named += ' ' + quoted_bytes(sequence);
  return named;
}

std::string control_difference(const std::vector<std::string>& reference,
                               const std::vector<std::string>& translation) {
  // What both start and end with; what is left between tells a sequence
  // lost, one added, or one changed.
  const std::size_t shorter = std::min(reference.size(), translation.size());
  std::size_t start = 0;
  while (start < shorter && reference[start] == translation[start]) ++start;
  std::size_t end = 0;
  while (end < shorter - start &&
         reference[reference.size() - 1 - end] == translation[translation.size() - 1 - end]) {
    ++end;
  }
  const std::size_t lost = reference.size() - start - end;
  const std::size_t added = translation.size() - start - end;
  if (lost > 0 && added == 0) {
    return "the terminal is not sent the reference's " + quoted_bytes(reference[start]);
  }
  if (added > 0 && lost == 0) {
    return "the terminal is sent " + quoted_bytes(translation[start]) +
           " that the reference does not send";
  }
  if (lost > 0) {
    return "the terminal is sent " + quoted_bytes(translation[start]) +
           " where the reference sends " + quoted_bytes(reference[start]);
  }
  return {};
}

}  // namespace cvtool
