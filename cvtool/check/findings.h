// The lines that cvtool check prints, one per finding: "file:line: why".
// A file that the converter reads at several Include levels would give the
// same finding at every level; each distinct line is printed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

class Findings {
 public:
  explicit Findings(std::FILE* out) : out_(out) {}
  // It points into itself.
  Findings(const Findings&) = delete;
  Findings& operator=(const Findings&) = delete;

  void add(const std::string& file, long line, std::string_view why);
  // A finding about the file as a whole: "file: why".
  void add(const std::string& file, std::string_view why);

  // A why that a check may give on line after line, numbered once: a
  // finding with it is neither hashed nor compared by its text.
  class Why {
   private:
    friend class Findings;
    std::size_t start = 0;  // in whys_
    std::size_t length = 0;
    std::uint32_t number = 0;
  };
  Why why(std::string_view text);
  void add(const std::string& file, long line, Why why);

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

  // Bytes appended one at a time, as a vector holds them, with the append
  // inlined where a finding is remembered (a vector's is a call there) and
  // the room behind them left untouched until it is used.
  class Bytes {
   public:
    void push(unsigned char byte) {
      if (size_ == capacity_) grow();
      data_[size_++] = byte;
    }
    const unsigned char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

   private:
    void grow();
    std::unique_ptr<unsigned char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };

  // Findings of ascending lines, as one reading of a file gives them. Each
  // is stored as its line's distance from the one before, and its why's
  // number where it differs from the one before, seven bits to a byte: most
  // take one byte, where a check of a large configuration may remember a
  // hundred thousand, and every page of fresh memory costs more than the
  // bytes it holds. Every kStride-th entry is a mark, with its line and why
  // in full, where a search starts decoding.
  class Run {
   public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    long last_line() const { return last_line_; }
    // `entry` comes after every entry held, or on the last line.
    void append(Entry entry);
    bool holds(Entry entry) const;
    // Whether `entry` is on the last line held, among its findings.
    bool last_line_holds(Entry entry) const;
    std::vector<Entry> entries() const;

   private:
    // Decodes the entry at `index` from `at` on, which it moves past it;
    // `line` and `why` hold the entry before, unless `index` is a mark's.
    void take_entry(const unsigned char*& at, std::size_t index, long& line,
                    std::uint32_t& why) const;
    // Marks take a small part of the store this way, and a look-up decodes
    // at most this many entries from one.
    static constexpr std::size_t kStride = 256;
    // Steps of one byte, with the why unchanged: 1 to 63 lines.
    static constexpr std::uint64_t kOneByteStep = 63;
    struct Mark {
      long line;
      std::size_t offset;  // in bytes_
    };
    Bytes bytes_;
    std::vector<Mark> marks_;
    std::size_t count_ = 0;
    long last_line_ = 0;
    std::uint32_t last_why_ = 0;  // of the last entry, the one before the next
    // The whys on the last line when it holds more than one, in the order
    // appended; empty when it holds one. Most lines hold one finding, and a
    // vector written on every finding costs a large check dearly.
    std::vector<std::uint32_t> last_line_whys_;
    // A place to decode from: the entry at `index`, its first byte, and the
    // line and why of the entry before it.
    struct Place {
      std::size_t index;
      std::size_t offset;
      long line;
      std::uint32_t why;
      long wanted;  // every entry before lies on a line before this
    };
    // Behind the last entry that a look-up passed on its way to a later line.
    mutable Place stopped_{0, 0, 0, 0, 0};
  };

  // The findings of one file: a run for each reading before, few of them as
  // they are merged, and the run of the reading going on. A new finding is
  // looked up in each.
  struct FileFindings {
    std::string file;
    std::vector<Run> closed;
    Run open;
  };

  // Whether the finding was printed before; remembers it if not.
  bool seen_before(const std::string& file, long line, std::uint32_t why);
  FileFindings& findings_of(const std::string& file);
  // The number of `why`, the same for the same text.
  std::uint32_t why_number(std::string_view why);
  // The why kept at `start` in whys_.
  std::string_view known_why(std::size_t start, std::size_t length) const {
    return std::string_view(whys_.data() + start, length);
  }
  // Keeps the runs of `of` few, however the lines come: merges the last two
  // closed runs while the one before is no more than twice as long.
  static void merge_runs(FileFindings& of);
  void print(const std::string& file, long line, std::string_view why);

  std::FILE* out_;
  std::size_t printed_ = 0;
  std::vector<FileFindings> files_;
  FileFindings* last_file_ = nullptr;  // the one found last, in files_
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
  // The line being printed when the stream shows no room for it in its
  // buffer; the storage reused.
  std::vector<char> text_;
};

// `text` as a finding quotes it: cut to a readable length, control
// characters shown as \xHH.
std::string quoted(const std::string& text);

}  // namespace cvtool
