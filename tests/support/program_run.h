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
};

struct ProgramResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if any
  std::string out;       // standard output
  std::string err;       // standard error
};

ProgramResult run_program(const ProgramRun& run);

}  // namespace test_support
