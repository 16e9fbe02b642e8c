// The lines that cvtool check prints, one per finding: "file:line: why".
// A file that the converter reads at several Include levels would give the
// same finding at every level; each distinct line is printed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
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
  int count() const { return static_cast<int>(printed_); }

 private:
  // A finding as it is remembered: its line and its why, by number. A file
  // as a whole is line kWholeFile, before every line.
  struct Entry {
    long line;
    std::uint32_t why;
  };
  static constexpr long kWholeFile = std::numeric_limits<long>::min();
  // The findings of one file, in runs of ascending lines: a file is read
  // from its top to its end, so each reading adds one run or few, and a new
  // finding is looked up in each run with a binary search. Remembered this
  // way, a finding takes a few bytes written one after the other, where
  // its text in a hash table would take its length in scattered memory.
  struct FileFindings {
    std::string file;
    std::vector<Entry> entries;
    // Where each run before the last starts; the last (open) run goes from
    // the back of this to the end of `entries`.
    std::vector<std::size_t> run_starts;
    std::size_t open_run = 0;
  };

  // Whether the finding was printed before; remembers it if not.
  bool seen_before(const std::string& file, long line, std::string_view why);
  FileFindings& findings_of(const std::string& file);
  // The number of `why`, the same for the same text.
  std::uint32_t why_number(std::string_view why);
  // Keeps the runs of `of` few, however the lines come: merges the last two
  // closed runs while the one before is no more than twice as long.
  static void merge_runs(FileFindings& of);
  void print(const std::string& file, long line, std::string_view why);

  std::FILE* out_;
  std::size_t printed_ = 0;
  std::vector<FileFindings> files_;
  std::size_t last_file_ = 0;
  // The distinct whys one after the other, found again through an open
  // addressing table of their places.
  std::string whys_;
  struct WhySlot {
    std::uint64_t hash = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::uint32_t number = 0;
    bool used = false;
  };
  std::vector<WhySlot> why_slots_;
  std::uint32_t why_count_ = 0;
  // The last why looked up: most findings in a row share theirs.
  std::size_t last_why_start_ = 0;
  std::size_t last_why_length_ = 0;
  std::uint32_t last_why_ = 0;  // meaningful once why_count_ is not 0
  std::vector<char> text_;      // the line being printed, the storage reused
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
