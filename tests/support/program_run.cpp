#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace test_support {

namespace {

std::string make_capture_folder() {
  std::string pattern = "/tmp/corvane-run-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// What wine needs from the test runner's environment to start a program
// in the runner's prefix; a run that gives one of them keeps its own.
const char* const kLauncherEnvironment[] = {"WINEPREFIX", "WINEDEBUG", "HOME", "PATH"};

// A Windows program's console lines end in CR LF; each is checked to, and
// then read as the LF line the tests state.
std::string console_lines(const std::string& text, const char* stream) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') {
        ADD_FAILURE() << stream << ": a line ends in LF alone at byte " << i << ":\n" << text;
      } else {
        lines.pop_back();
      }
    }
    lines += text[i];
  }
  return lines;
}

void set_limit(int resource, unsigned long value) {
  const rlimit limit{value, value};
  if (::setrlimit(resource, &limit) != 0) ::_exit(126);
}

}  // namespace

StartedProgram::StartedProgram(const ProgramRun& run) : capture_(make_capture_folder()) {
  // Output goes to files rather than pipes, so a chatty program never blocks.
  const std::string out_path = run.stdout_path.empty() ? capture_ + "/stdout" : run.stdout_path;
  const std::string err_path = run.stderr_path.empty() ? capture_ + "/stderr" : run.stderr_path;

  const std::string launcher = CORVANE_TEST_LAUNCHER;
  std::vector<std::string> argv_text;
  if (!launcher.empty()) argv_text.push_back(launcher);
  argv_text.push_back(run.program);
  if (run.user && ::geteuid() == 0) {
    // The build tree may lie where only its owner can reach it (a checkout
    // in a folder of mode 0700): a program run as another user starts from a
    // copy in the capture folder, which that user may pass through.
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(capture_) / fs::path(run.program).filename();
    fs::copy_file(run.program, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(capture_,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    argv_text.back() = copy.string();
  }
  argv_text.insert(argv_text.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (auto& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::map<std::string, std::string> environment = run.environment;
  if (!launcher.empty()) {
    for (const char* name : kLauncherEnvironment) {
      const char* value = std::getenv(name);
      if (value != nullptr) environment.emplace(name, value);
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // Standard input is an empty file of the run's own.
  const std::string in_path = capture_ + "/stdin";
  write_file(in_path, "");
  int closed_pipe[2] = {-1, -1};
  if (run.stderr_to_closed_pipe) {
    if (::pipe(closed_pipe) != 0) throw std::runtime_error("pipe failed");
    ::close(closed_pipe[0]);
  }
  const std::vector<gid_t> groups(run.groups.begin(), run.groups.end());

  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = run.stderr_to_closed_pipe
                        ? closed_pipe[1]
                        : ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(run.stderr_to_stdout ? out : err, 2);
    // Nothing but the three standard streams stays open in the program, so
    // an open-file limit counts from there, whatever the test runner holds.
    ::close_range(3, ~0u, 0);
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
    // A program a test ends by a signal leaves no core file in the test's folder.
    set_limit(RLIMIT_CORE, 0);
    if (run.stack_limit) set_limit(RLIMIT_STACK, *run.stack_limit);
    if (run.file_size_limit) set_limit(RLIMIT_FSIZE, *run.file_size_limit);
    if (run.memory_limit) set_limit(RLIMIT_AS, *run.memory_limit);
    if (run.user && ::geteuid() == 0) {
      if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(*run.user) != 0 ||
          ::setuid(*run.user) != 0) {
        ::_exit(126);
      }
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (closed_pipe[1] >= 0) ::close(closed_pipe[1]);
}

StartedProgram::~StartedProgram() {
  if (!finished_) {
    try {
      finish();
    } catch (...) {
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(capture_, ignored);
}

ProgramResult StartedProgram::finish() {
  finished_ = true;
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ProgramResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = read_file(capture_ + "/stdout");
  result.err = read_file(capture_ + "/stderr");
  if (*CORVANE_TEST_LAUNCHER != '\0') {
    result.out = console_lines(result.out, "standard output");
    result.err = console_lines(result.err, "standard error");
  }
  return result;
}

ProgramResult run_program(const ProgramRun& run) { return StartedProgram(run).finish(); }

}  // namespace test_support
