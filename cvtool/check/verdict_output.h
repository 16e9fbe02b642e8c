// The lines a check prints besides its findings: the converter's verdict,
// how the records on the disk stand, and the records shown by --print. An
// output form that holds findings alone switches them all off; -q leaves out
// the verdict lines that say all is well.
#pragma once

#include <cstdio>
#include <string_view>

namespace cvtool {

class VerdictOutput {
 public:
  // `out` null: nothing but findings goes out.
  VerdictOutput(std::FILE* out, bool quiet) : out_(out), quiet_(quiet) {}

  // One verdict line, unless -q was given.
  void line(std::string_view text) const;
  // Where --print's text goes; null when it goes nowhere.
  std::FILE* printed() const { return out_; }

 private:
  std::FILE* out_;
  bool quiet_;
};

}  // namespace cvtool
