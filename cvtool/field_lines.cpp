#include "field_lines.h"

#include <cstdio>

namespace cvtool {

std::string field_line(std::size_t offset, const std::string& name, const std::string& value,
                       const std::string& note) {
  char head[48];
  std::snprintf(head, sizeof head, "%6zu  %-22s  ", offset, name.c_str());
  std::string line = head + value;
  if (!note.empty()) line += "  (" + note + ")";
  return line + "\n";
}

std::string group_name(const Field& first, const Field& last) {
  if (&first == &last) return first.name;
  return first.run + "[" + std::to_string(first.index) + "-" + std::to_string(last.index) + "]";
}

}  // namespace cvtool
