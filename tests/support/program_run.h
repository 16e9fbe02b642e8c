// Runs a built program as a separate process, the way a batch file does,
// and collects what it printed and its exit status.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // without the program name
  std::string working_directory;
  std::map<std::string, std::string> environment;  // the whole environment
  std::optional<unsigned long> open_file_limit;    // RLIMIT_NOFILE, or the hard limit if lower
  std::optional<unsigned long> stack_limit;        // RLIMIT_STACK in bytes
  std::optional<unsigned long> file_size_limit;    // RLIMIT_FSIZE in bytes
  std::optional<unsigned long> memory_limit;       // RLIMIT_AS in bytes
  // Run as this user id (and its group of the same number) when the tests
  // run as root, so that access rights are checked as for any sysop.
  std::optional<unsigned> user;
  std::vector<unsigned> groups;  // further groups of that user
  std::string stdout_path;       // where standard output goes in place of the capture
  std::string stderr_path;       // likewise for standard error
  // Standard error is a pipe whose reader has gone: every write to it fails.
  bool stderr_to_closed_pipe = false;
  // Standard error is standard output, as `2>&1` makes it: both streams land
  // in `out`, in the order the program wrote them.
  bool stderr_to_stdout = false;
};

struct ProgramResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if any
  std::string out;       // standard output
  std::string err;       // standard error
};

ProgramResult run_program(const ProgramRun& run);

// The same in two steps, for programs that run at the same time.
class StartedProgram {
 public:
  explicit StartedProgram(const ProgramRun& run);
  ~StartedProgram();  // waits for the program if finish() was not called
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  int process() const { return child_; }
  ProgramResult finish();

 private:
  std::string capture_;  // a folder of its own for the captured output
  int child_ = -1;
  bool finished_ = false;
};

}  // namespace test_support
