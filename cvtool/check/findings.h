// The findings of cvtool check, one list of them: each with its code
// (finding_codes.h), its file, its lines and what it says. In the text form
// each is one line, "file:line: severity: why [CV104]", "file:first-last:
// ..." for a finding over a range of lines, "file: severity: why [CV104]" for
// the file as a whole. A file that the converter reads at several Include
// levels would give the same finding at every level; each distinct finding
// is printed once.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cvtool/check/finding_codes.h"

namespace cvtool {

// Lines `first` to `last` of a file, both counted.
struct LineRange {
  long first;
  long last;
};

class Findings {
 public:
  explicit Findings(std::FILE* out) : out_(out) {}
  // It points into itself.
  Findings(const Findings&) = delete;
  Findings& operator=(const Findings&) = delete;

  // Each prints its finding at once, unless the same finding (the same
  // code, file, lines and why) was reported before: the findings keep their
  // place among the other lines a check prints. `column` counts from 1.
  void report(FindingCode code, const std::string& file, long line, std::string_view why,
              long column = 1);
  void report(FindingCode code, const std::string& file, LineRange lines, std::string_view why,
              long column = 1);
  // A finding about the file as a whole.
  void report(FindingCode code, const std::string& file, std::string_view why);

  // Distinct findings reported so far.
  int count() const { return reported_[0] + reported_[1] + reported_[2]; }
  // Those of them of severity `least` or above.
  int count_at_least(Severity least) const;

 private:
  // The findings printed on one file with one code and why, in order of their
  // lines; a file as a whole comes before every line. A finding on one line
  // is kept as that line alone: most are, and a check of a large
  // configuration prints a hundred thousand, each page of fresh memory a
  // cost of its own.
  struct Printed {
    std::vector<long> lines;
    std::vector<LineRange> ranges;  // findings over more than one line, rare
  };
  using PrintedByFileAndWhy = std::map<std::tuple<std::string, FindingCode, std::string>, Printed>;

  // Whether the finding was printed before; remembers it if not.
  bool printed_before(FindingCode code, const std::string& file, LineRange lines,
                      std::string_view why);
  void print(FindingCode code, const std::string& file, LineRange lines, long column,
             std::string_view why);

  std::FILE* out_;
  int reported_[3] = {0, 0, 0};  // by Severity
  PrintedByFileAndWhy printed_by_file_and_why_;
  // Most findings in a row share their file, code and why.
  PrintedByFileAndWhy::iterator last_ = printed_by_file_and_why_.end();
  std::string text_;  // room for the line being printed, reused
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
