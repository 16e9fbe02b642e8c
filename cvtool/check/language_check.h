// Checks a language source as one build of the compiler reads it, and its
// platform lines against the other build: every line that the reader ignores
// (and why), every line it takes differently from what its author most
// likely meant, every table that would overflow, and every platform-specific
// message that only one build sees, with each build's message count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/source_grammar.h"
#include "cvtool/check/findings.h"
#include "platform/disk.h"

namespace cvtool {

struct SourceFinding {
  LineRange lines;
  FindingCode code;
  std::string why;
};

// The lines of a source whose message or ANSI text the compiler reads
// otherwise than its author most likely meant: cut by a ';', split where a
// line outgrows the compiler's room, an escape the decoder does not know or
// a number wider than a byte. A finding of the source names each; what else
// differs about such a message (its directives, its line end, its control
// sequences, a message too many) follows from it.
class MisreadLines {
 public:
  void add(long line);
  bool contains(long line) const;

 private:
  std::vector<long> lines_;  // in order, each once
};

// What `cvtool check` finds in a language source, without printing it.
struct LanguageSourceReview {
  std::vector<SourceFinding> findings;  // in the order of their lines
  MisreadLines misread;
  std::vector<SilencingCommentAt> comments;  // in the order of their lines
};

// Nothing when `path` cannot be read to its end. With `both_builds`, also
// the misread texts of the lines that only the other build reads, which a
// comparison of both builds meets.
std::optional<LanguageSourceReview> review_language_source(
    platform::Disk& disk, const std::string& path, const build_variants::BuildVariant& build,
    bool both_builds = false);

// Prints what review_language_source() finds. False when `path` cannot be
// read to its end; nothing is reported then.
bool check_language_source(platform::Disk& disk, const std::string& path,
                           const build_variants::BuildVariant& build, Findings& findings);

}  // namespace cvtool
