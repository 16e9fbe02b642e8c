#include "cvtool/check/verdict_output.h"

#include "platform/terminal_controls.h"

namespace cvtool {

void VerdictOutput::line(std::string_view text) const {
  if (out_ == nullptr || quiet_) return;
  // The names in it come from outside: nothing in them may act on the
  // terminal.
  const std::string shown = platform::escape_terminal_controls(text);
  std::fwrite(shown.data(), 1, shown.size(), out_);
  std::fputc('\n', out_);
}

}  // namespace cvtool
