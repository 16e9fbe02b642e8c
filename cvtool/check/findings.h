// The lines that cvtool check prints, one per finding: "file:line: why",
// "file:first-last: why" for a finding over a range of lines, "file: why"
// for the file as a whole. A file that the converter reads at several
// Include levels would give the same finding at every level; each distinct
// finding is printed once.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cvtool/check/silencing.h"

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

  // Each prints its finding at once, unless the same finding (the same file,
  // lines and why) was printed before: the findings keep their place among
  // the other lines a check prints.
  void print_once(const std::string& file, long line, std::string_view why);
  void print_once(const std::string& file, LineRange lines, std::string_view why);
  // A finding about the file as a whole.
  void print_once(const std::string& file, std::string_view why);

  // A silencing comment on line `line` of `file`: the codes it names are not
  // reported on the next line, and each of its faults is a finding on its
  // own line.
  void take_silencing_comment(const std::string& file, long line, const SilencingComment& comment);
  // For a check that reports a file's findings in the order of their lines
  // once it has read the file: takes the comments of `comments` from `*next`
  // on that stand before line `line`, and moves `*next` behind them.
  void take_silencing_comments_before(const std::string& file,
                                      const std::vector<SilencingCommentAt>& comments,
                                      std::size_t* next, long line);
  // Whether findings with `code` ("CV104") are silenced on line `line` of
  // `file`.
  bool is_silenced(const std::string& file, long line, std::string_view code) const {
    return silenced_.is_silenced(file, line, code);
  }

  // Distinct findings printed so far.
  int count() const { return printed_; }

 private:
  // The findings printed on one file with one why, in order of their
  // lines; a file as a whole comes before every line. A finding on one line
  // is kept as that line alone: most are, and a check of a large
  // configuration prints a hundred thousand, each page of fresh memory a
  // cost of its own.
  struct Printed {
    std::vector<long> lines;
    std::vector<LineRange> ranges;  // findings over more than one line, rare
  };
  using PrintedByFileAndWhy = std::map<std::pair<std::string, std::string>, Printed>;

  // Whether the finding was printed before; remembers it if not.
  bool printed_before(const std::string& file, LineRange lines, std::string_view why);
  void print(const std::string& file, LineRange lines, std::string_view why);

  std::FILE* out_;
  int printed_ = 0;
  PrintedByFileAndWhy printed_by_file_and_why_;
  // Most findings in a row share their file and why.
  PrintedByFileAndWhy::iterator last_ = printed_by_file_and_why_.end();
  std::string text_;  // room for the line being printed, reused
  SilencedLines silenced_;
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
