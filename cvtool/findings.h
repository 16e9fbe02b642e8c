// The lines that cvtool check prints, one per finding: "file:line: why".
// A file that the converter reads at several Include levels would give the
// same finding at every level; each distinct line is printed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

class Findings {
 public:
  explicit Findings(std::FILE* out) : out_(out) {}

  void add(const std::string& file, long line, std::string_view why);
  // A finding about the file as a whole: "file: why".
  void add(const std::string& file, std::string_view why);

  // Distinct findings printed so far.
  int count() const { return static_cast<int>(kept_count_); }

 private:
  // Prints the parts as one line unless it was printed before.
  void print_once(std::initializer_list<std::string_view> parts);
  // Whether `text` is among the lines printed so far; adds it if not.
  bool seen_before(std::string_view text);

  std::FILE* out_;
  std::vector<char> text_;  // the finding being added and its line feed, the storage reused
  // The lines printed, one after the other, found again through an open
  // addressing table of their places: a large configuration gives a finding
  // on many lines, and a node and a string of their own for each would cost
  // more than reading the line.
  std::string kept_;
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t start = 0;
    std::size_t length = 0;  // 0: empty (no line printed is empty)
  };
  std::vector<Slot> slots_;
  std::size_t kept_count_ = 0;
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
