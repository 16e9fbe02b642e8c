// The findings of cvtool check, one list of them: each with its code
// (finding_codes.h), its file, its lines and what it says, printed in one
// format (finding_formats.h). In the text form each is one line,
// "file:line: severity: why [CV104]", "file:first-last: ..." for a finding
// over a range of lines, "file: severity: why [CV104]" for the file as a
// whole. A file that the converter reads at several Include levels would
// give the same finding at every level; each distinct finding is reported
// once. A comment can silence findings on the line after it (silencing.h).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cvtool/check/finding_codes.h"
#include "cvtool/check/finding_formats.h"
#include "cvtool/check/silencing.h"

namespace cvtool {

class Findings {
 public:
  // `host_paths` names the files in the formats that name host files; the
  // names as written when it is null.
  explicit Findings(std::FILE* out, FindingFormat format = FindingFormat::kText,
                    HostPaths* host_paths = nullptr)
      : out_(out), format_(format), host_paths_(host_paths) {}
  // It points into itself.
  Findings(const Findings&) = delete;
  Findings& operator=(const Findings&) = delete;

  // Each reports its finding, unless the same finding (the same code,
  // file, lines and why) was reported before, or a silencing comment
  // before its first line names its code. A line format prints it at
  // once, so that the findings keep their place among the other lines a
  // check prints; a document format keeps it for finish(). `column` counts
  // from 1.
  void report(FindingCode code, const std::string& file, long line, std::string_view why,
              long column = 1);
  void report(FindingCode code, const std::string& file, LineRange lines, std::string_view why,
              long column = 1);
  // A finding about the file as a whole.
  void report(FindingCode code, const std::string& file, std::string_view why);

  // Prints the document of a document format; nothing for a line format.
  void finish();

  // Distinct findings reported so far.
  int count() const { return reported_[0] + reported_[1] + reported_[2]; }
  // Those of them of severity `least` or above.
  int count_at_least(Severity least) const;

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

 private:
  // The findings printed on one file with one code and why, in order of their
  // lines; a file as a whole comes before every line. A finding on one line
  // is kept as that line alone: most are, and a check of a large
  // configuration prints a hundred thousand, each page of fresh memory a
  // cost of its own.
  struct Printed {
    std::vector<long> lines;
    std::vector<LineRange> ranges;  // findings over more than one line, rare
    bool plain = false;             // the file and why hold no terminal control
  };
  using PrintedByFileAndWhy = std::map<std::tuple<std::string, FindingCode, std::string>, Printed>;

  // Whether the finding was reported before; remembers it if not.
  bool printed_before(FindingCode code, const std::string& file, LineRange lines,
                      std::string_view why);
  void print(const Finding& finding);

  std::FILE* out_;
  FindingFormat format_;
  HostPaths* host_paths_;
  std::vector<Finding> kept_;    // for a document format; they point into the map
  int reported_[3] = {0, 0, 0};  // by Severity
  PrintedByFileAndWhy printed_by_file_and_why_;
  // Most findings in a row share their file, code and why.
  PrintedByFileAndWhy::iterator last_ = printed_by_file_and_why_.end();
  std::string text_;  // room for the line being printed, reused
  SilencedLines silenced_;
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
