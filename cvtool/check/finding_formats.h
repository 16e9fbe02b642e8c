// The forms cvtool check prints its findings in: text for people, one line
// each with the file named as written; gcc for editors' quickfix lists, one
// line each with the host's name of the file; json and sarif, one document
// of all of them, for scripts and code-scanning tools.
#pragma once

#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "cvtool/check/finding_codes.h"
#include "platform/disk.h"

namespace cvtool {

enum class FindingFormat { kText, kGcc, kJson, kSarif };

// Lines `first` to `last` of a file, both counted.
struct LineRange {
  long first;
  long last;
};

// The line of a finding about the file as a whole, before every line.
inline constexpr long kWholeFile = std::numeric_limits<long>::min();

struct Finding {
  FindingCode code;
  std::string_view file;  // as written
  LineRange lines;        // first == kWholeFile: the file as a whole
  long column;            // from 1
  std::string_view why;
  // Set when `file` and `why` are known to hold no terminal control, so
  // that a line format need not look again: a large configuration gives
  // a hundred thousand findings of a few names and whys.
  bool known_plain = false;
};

// The name under which an editor here opens a file that the programs were
// given: the host's name of it (platform::Disk::host_name), relative to the
// current folder when it lies below it; the name as written when it stands
// for no host file (a drive that is not mapped).
class HostPaths {
 public:
  // `current_folder`: absolute, as the system names it; empty when unknown.
  HostPaths(platform::Disk& disk, std::string current_folder)
      : disk_(disk), current_folder_(std::move(current_folder)) {}

  const std::string& of(std::string_view file);

 private:
  platform::Disk& disk_;
  std::string current_folder_;
  std::map<std::string, std::string, std::less<>> known_;
};

// Whether the format prints each finding at once, as a line of its own;
// the others print one document of them all when the check is done.
bool prints_lines(FindingFormat format);

// The line of `finding` in a line format, with its line feed. `host_path`
// is used by the formats that name host files.
void append_finding_line(std::string& text, FindingFormat format, const Finding& finding,
                         std::string_view host_path);

// The document of `findings`, in the order given, in a document format.
void print_finding_document(std::FILE* out, FindingFormat format, std::span<const Finding> findings,
                            HostPaths* host_paths);

}  // namespace cvtool
