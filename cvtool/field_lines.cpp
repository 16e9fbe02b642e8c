/*
 * Formats a field as one aligned text line and builds the names under which runs of fields are
 * printed. The appending function does the layout; the returning one wraps it for a single line.
 * Run names join the run, the first index and the last.
 */
#include "field_lines.h"

#include <charconv>
#include <cstring>

namespace cvtool {

void append_field_line(std::string& out, std::size_t offset, const std::string& name,
                       const std::string& value, const std::string& note) {
  // The offset right-aligned in 6 columns, the name left-aligned in 22. The
  // line's size is known first, so it is written in one piece: `show` prints
  // thousands of them.
  char number[24];
  const std::size_t digits =
      static_cast<std::size_t>(std::to_chars(number, number + sizeof number, offset).ptr - number);
  const std::size_t offset_pad = digits < 6 ? 6 - digits : 0;
  const std::size_t name_pad = name.size() < 22 ? 22 - name.size() : 0;
  // The 4 beside the note covers two spaces and two parentheses, the final 1 the newline. Offset
  // 12, name "reserved", value "zero" and note "4 bytes" give 4+2+2+8+14+2+4+11+1 = 48.
  const std::size_t size = offset_pad + digits + 2 + name.size() + name_pad + 2 + value.size() +
                           (note.empty() ? 0 : note.size() + 4) + 1;
  const std::size_t start = out.size();
  // Filling with spaces makes the padding and gaps, so the copies below only skip over them.
  out.resize(start + size, ' ');
  char* at = out.data() + start + offset_pad;
  std::memcpy(at, number, digits);
  at += digits + 2;
  std::memcpy(at, name.data(), name.size());
  at += name.size() + name_pad + 2;
  std::memcpy(at, value.data(), value.size());
  at += value.size();
  if (!note.empty()) {
    at += 2;
    *at++ = '(';
    std::memcpy(at, note.data(), note.size());
    at += note.size();
    *at++ = ')';
  }
  *at = '\n';
}

std::string field_line(std::size_t offset, const std::string& name, const std::string& value,
                       const std::string& note) {
  std::string line;
  append_field_line(line, offset, name, value, note);
  return line;
}

std::string group_name(const Field& first, const Field& last) {
  // Compares addresses, not contents: a group of one must pass the same object twice.
  if (&first == &last) return first.name;
  return run_name(first, last.index);
}

std::string run_name(const Field& first, int last_index) {
  return first.run + "[" + std::to_string(first.index) + "-" + std::to_string(last_index) + "]";
}

}  // namespace cvtool
