#include "field_lines.h"

#include <charconv>

namespace cvtool {

void append_field_line(std::string& out, std::size_t offset, const std::string& name,
                       const std::string& value, const std::string& note) {
  // The offset right-aligned in 6 columns, the name left-aligned in 22.
  char number[24];
  const auto [end, error] = std::to_chars(number, number + sizeof number, offset);
  const std::size_t digits = static_cast<std::size_t>(end - number);
  if (digits < 6) out.append(6 - digits, ' ');
  out.append(number, digits);
  out += "  ";
  out += name;
  if (name.size() < 22) out.append(22 - name.size(), ' ');
  out += "  ";
  out += value;
  if (!note.empty()) {
    out += "  (";
    out += note;
    out += ')';
  }
  out += '\n';
}

std::string field_line(std::size_t offset, const std::string& name, const std::string& value,
                       const std::string& note) {
  std::string line;
  append_field_line(line, offset, name, value, note);
  return line;
}

std::string group_name(const Field& first, const Field& last) {
  if (&first == &last) return first.name;
  return run_name(first, last.index);
}

std::string run_name(const Field& first, int last_index) {
  return first.run + "[" + std::to_string(first.index) + "-" + std::to_string(last_index) + "]";
}

}  // namespace cvtool
