#include "run_guard.h"

#include <signal.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace platform {

namespace {

// Read by the handlers, so kept in plain static storage: a handler may run
// in the middle of any allocation.
char temporary_path[PATH_MAX + 1];
volatile std::sig_atomic_t has_temporary = 0;
int run_failure_status = 1;
std::FILE* message_stream = nullptr;
const char* out_of_memory_message = "Out of memory\n";

void remove_temporary() {
  if (has_temporary) {
    has_temporary = 0;
    ::unlink(temporary_path);
  }
}

extern "C" void end_on_signal(int) {
  remove_temporary();
  ::_exit(run_failure_status);
}

#ifdef _WIN32
// Windows has signal() alone, and of the signals only these two end a run.
void handle(int signal_number) {
  // A run started with the signal ignored keeps ignoring it.
  if (std::signal(signal_number, end_on_signal) == SIG_IGN) std::signal(signal_number, SIG_IGN);
}

void guard_signals() {
  handle(SIGINT);
  handle(SIGTERM);
}
#else
void handle(int signal_number) {
  struct sigaction previous {};
  if (::sigaction(signal_number, nullptr, &previous) != 0) return;
  // A run started with the signal ignored (nohup) keeps ignoring it.
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

void guard_signals() {
  handle(SIGINT);
  handle(SIGTERM);
  handle(SIGHUP);
  std::signal(SIGXFSZ, SIG_IGN);
}
#endif

}  // namespace

void guard_run(int failure_status, std::FILE* messages, const char* out_of_memory_text) {
  run_failure_status = failure_status;
  message_stream = messages;
  out_of_memory_message = out_of_memory_text;
  guard_signals();
  // Both an allocation that fails and an exception that cannot even be
  // allocated end here, never in an abort.
  std::set_new_handler(end_out_of_memory);
  std::set_terminate(end_out_of_memory);
}

void note_temporary_file(const char* path) {
  has_temporary = 0;
  const std::size_t length = std::strlen(path);
  if (length >= sizeof temporary_path) return;
  std::memcpy(temporary_path, path, length + 1);
  has_temporary = 1;
}

void forget_temporary_file() { has_temporary = 0; }

void end_out_of_memory() {
  remove_temporary();
  // What was printed before stays in front of the one line that says why
  // the run ended.
  std::fflush(stdout);
  if (message_stream != nullptr) {
    std::fputs(out_of_memory_message, message_stream);
    std::fflush(message_stream);
  }
  std::fflush(stderr);
  ::_exit(run_failure_status);
}

}  // namespace platform
