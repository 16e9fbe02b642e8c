// The text form of fields, shared by `show` and `diff`: one line each, the
// offset, the name and the value, and what the field means in parentheses.
#pragma once

#include <string>
#include <vector>

#include "field_list.h"

namespace cvtool {

// Appends the line to `out`.
void append_field_line(std::string& out, std::size_t offset, const std::string& name,
                       const std::string& value, const std::string& note);

std::string field_line(std::size_t offset, const std::string& name, const std::string& value,
                       const std::string& note);

// A run of fields printed as one: the first index of the run and the last.
struct FieldGroup {
  std::size_t first;  // position in the list
  std::size_t last;
};

// Groups consecutive members of one run for which `same(a, b)` holds;
// every other field is a group of its own.
template <typename Same>
std::vector<FieldGroup> group_runs(const std::vector<const Field*>& fields, Same same) {
  std::vector<FieldGroup> groups;
  for (std::size_t i = 0; i < fields.size();) {
    std::size_t j = i;
    while (!fields[i]->run.empty() && j + 1 < fields.size() &&
           fields[j + 1]->run == fields[i]->run && fields[j + 1]->index == fields[j]->index + 1 &&
           same(j, j + 1)) {
      ++j;
    }
    groups.push_back({i, j});
    i = j + 1;
  }
  return groups;
}

// "product[2-255]" for a group, the field's own name for a single one.
std::string group_name(const Field& first, const Field& last);

// "product[2-255]": the run of `first` from its index to `last_index`.
std::string run_name(const Field& first, int last_index);

}  // namespace cvtool
