#include "platform/run_guard.h"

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
#include <iterator>
#include <new>

namespace platform {

namespace {

#ifndef _WIN32
// Signals that a fault of the program raises too, not only another process.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
#endif

// Read by the handlers, so kept in plain static storage: a handler may run
// in the middle of any allocation.
constexpr int kTemporaryFiles = 4;
char temporary_paths[kTemporaryFiles][PATH_MAX + 1];
int temporary_folders[kTemporaryFiles];
const char* temporary_names[kTemporaryFiles];  // the last component, in temporary_paths
volatile std::sig_atomic_t has_temporary[kTemporaryFiles] = {};
volatile std::sig_atomic_t output_in_place = 0;
int run_failure_status = 1;
std::FILE* message_stream = nullptr;
const char* out_of_memory_message = "Out of memory\n";

void remove_temporary() {
  for (int number = 0; number < kTemporaryFiles; ++number) {
    if (has_temporary[number]) {
      has_temporary[number] = 0;
#ifdef _WIN32
      ::unlink(temporary_paths[number]);
#else
      if (temporary_folders[number] >= 0) {
        ::unlinkat(temporary_folders[number], temporary_names[number], 0);
      } else {
        ::unlink(temporary_paths[number]);
      }
#endif
    }
  }
}

extern "C" void end_on_signal(int signal_number) {
  remove_temporary();
  if (!output_in_place) ::_exit(run_failure_status);
  // The outputs are new: the run ends as the signal ends any program.
  std::signal(signal_number, SIG_DFL);
#ifndef _WIN32
  // A handler runs with its own signal held; let it through now.
  sigset_t own;
  ::sigemptyset(&own);
  ::sigaddset(&own, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
#endif
  std::raise(signal_number);
  ::_exit(run_failure_status);  // only where the signal cannot end the run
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
// Every signal that ends a process unless it is caught, but those that the
// run turns into failed writes (SIGXFSZ, SIGPIPE).
sigset_t ending_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int number :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU}) {
    ::sigaddset(&set, number);
  }
#ifdef SIGPOLL
  ::sigaddset(&set, SIGPOLL);
#endif
#ifdef SIGPWR
  ::sigaddset(&set, SIGPWR);
#endif
#ifdef SIGSTKFLT
  ::sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) ::sigaddset(&set, number);
#endif
  for (const int fault : kFaults) ::sigaddset(&set, fault);
  return set;
}

// What a fault signal did before the run caught it (the default, or a
// sanitizer's report), for a fault of the program's own.
struct sigaction previous_fault_actions[std::size(kFaults)];

extern "C" void end_on_fault(int signal_number, siginfo_t* info, void*) {
  // Sent by another process, it is one more way to end the run.
  if (info->si_code <= 0 && info->si_pid != ::getpid()) {
    end_on_signal(signal_number);
    return;
  }
  // The program's own fault: what it would have done without the run's
  // handler, once the temporary files are gone. A fault comes again when
  // the handler returns; a signal the program raised itself is raised again.
  remove_temporary();
  for (std::size_t index = 0; index < std::size(kFaults); ++index) {
    if (kFaults[index] == signal_number) {
      ::sigaction(signal_number, &previous_fault_actions[index], nullptr);
    }
  }
  if (info->si_code <= 0) ::raise(signal_number);
}

void handle(int signal_number) {
  struct sigaction previous {};
  if (::sigaction(signal_number, nullptr, &previous) != 0) return;
  // A run started with the signal ignored (nohup) keeps ignoring it.
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  for (std::size_t index = 0; index < std::size(kFaults); ++index) {
    if (kFaults[index] != signal_number) continue;
    previous_fault_actions[index] = previous;
    action.sa_sigaction = end_on_fault;
    action.sa_flags = SA_SIGINFO;
  }
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

void guard_signals() {
  const sigset_t ending = ending_signals();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (::sigismember(&ending, signal_number) == 1) handle(signal_number);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

sigset_t handled_signals() { return ending_signals(); }
#endif

}  // namespace

void guard_run(int failure_status, std::FILE* messages, const char* out_of_memory_text) {
  run_failure_status = failure_status;
  output_in_place = 0;
  message_stream = messages;
  out_of_memory_message = out_of_memory_text;
  guard_signals();
  // Both an allocation that fails and an exception that cannot even be
  // allocated end here, never in an abort.
  std::set_new_handler(end_out_of_memory);
  std::set_terminate(end_out_of_memory);
}

int note_temporary_file(int folder, const char* path) {
  const std::size_t length = std::strlen(path);
  if (length > PATH_MAX) return -1;
  for (int number = 0; number < kTemporaryFiles; ++number) {
    if (has_temporary[number]) continue;
    std::memcpy(temporary_paths[number], path, length + 1);
    const char* slash = std::strrchr(temporary_paths[number], '/');
    temporary_names[number] = slash != nullptr ? slash + 1 : temporary_paths[number];
    temporary_folders[number] = folder;
    has_temporary[number] = 1;
    return number;
  }
  return -1;
}

void forget_temporary_file(int number) {
  if (number >= 0 && number < kTemporaryFiles) has_temporary[number] = 0;
}

void note_output_in_place() { output_in_place = 1; }

#ifdef _WIN32
HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;
#else
HeldSignals::HeldSignals() {
  const sigset_t held = handled_signals();
  ::sigprocmask(SIG_BLOCK, &held, &previous_mask_);
}

HeldSignals::~HeldSignals() { ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr); }
#endif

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
