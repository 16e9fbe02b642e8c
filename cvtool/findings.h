// The lines that cvtool check prints, one per finding: "file:line: why".
// A file that the converter reads at several Include levels would give the
// same finding at every level; each distinct line is printed once.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace cvtool {

class Findings {
 public:
  explicit Findings(std::FILE* out) : out_(out) {}

  void add(const std::string& file, long line, const std::string& why);
  // A finding about the file as a whole: "file: why".
  void add(const std::string& file, const std::string& why);

  // Distinct findings printed so far.
  int count() const { return static_cast<int>(printed_.size()); }

 private:
  std::FILE* out_;
  std::set<std::string> printed_;
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
