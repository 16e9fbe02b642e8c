#include "program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "temp_dir.h"

namespace test_support {

ProgramResult run_program(const ProgramRun& run) {
  // Output goes to files rather than pipes, so a chatty program never blocks.
  TempDir capture;
  const std::string out_path = capture / "stdout";
  const std::string err_path = capture / "stderr";

  std::vector<std::string> argv_text{run.program};
  argv_text.insert(argv_text.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (const auto& [name, value] : run.environment) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!run.working_directory.empty() && ::chdir(run.working_directory.c_str()) != 0) ::_exit(126);
    if (run.open_file_limit) {
      // A machine whose hard limit is lower, and which may not raise it,
      // runs with as many files as it allows.
      rlimit limit{*run.open_file_limit, *run.open_file_limit};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
      }
    }
    if (run.stack_limit) {
      const rlimit limit{*run.stack_limit, *run.stack_limit};
      if (::setrlimit(RLIMIT_STACK, &limit) != 0) ::_exit(126);
    }
    ::execve(run.program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ProgramResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace test_support
