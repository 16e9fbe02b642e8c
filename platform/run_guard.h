// How a run ends when it cannot go on: an interrupt or termination signal,
// or memory that runs out. Either way the temporary file of an unfinished
// replacement is removed, so the previous output stays as it was, and the
// program ends with its own failure status rather than a signal or an abort.
// The failure status always means that no output was created or changed:
// once an output has been put in place, a signal ends the run as the signal
// itself does.
#pragma once

#include <cstdio>
#ifndef _WIN32
#include <signal.h>
#endif

namespace platform {

// Installs the handlers for the whole run: every signal that would end the
// process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM and the rest,
// unless the caller ignores them) ends the run with `failure_status`, and
// so does a fault signal that another process sends, while a fault of the
// program's own ends it as it would have; SIGXFSZ and SIGPIPE are ignored,
// so that a file-size limit or a closed pipe is an ordinary failed write.
// On Windows, SIGINT and SIGTERM alone. Running out of memory prints
// `out_of_memory_text` on `messages` and ends the run with `failure_status`.
void guard_run(int failure_status, std::FILE* messages, const char* out_of_memory_text);

// A temporary file that an abrupt end must remove, until it is forgotten;
// a run may have a few at once (the converter writes two files). The
// number to forget it by, or -1 when no more can be recorded.
// With `folder` open (not kNoFolder), the path's last component is removed
// there.
int note_temporary_file(int folder, const char* path);
void forget_temporary_file(int number);

// From now on an output of this run is in place: a signal no longer ends
// the run with the failure status, which would claim that nothing changed.
void note_output_in_place();

// While one lives, the handled signals wait: a step that must not be cut
// in two (a temporary file created and recorded, outputs renamed and their
// folder synced) runs to its end, and a signal that came meanwhile is acted
// on after it. On Windows it holds nothing.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
#ifndef _WIN32
  sigset_t previous_mask_;  // in force before
#endif
};

// Ends the run as out of memory (see guard_run); used where an allocation
// failure is found by a returned null rather than by an exception.
[[noreturn]] void end_out_of_memory();

}  // namespace platform
