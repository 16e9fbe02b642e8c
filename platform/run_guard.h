// How a run ends when it cannot go on: an interrupt or termination signal,
// or memory that runs out. Either way the temporary file of an unfinished
// replacement is removed, so the previous output stays as it was, and the
// program ends with its own failure status rather than a signal or an abort.
#pragma once

#include <cstdio>

namespace platform {

// Installs the handlers for the whole run: SIGINT, SIGTERM and SIGHUP (unless
// the caller ignores them) end the run with `failure_status`; SIGXFSZ is
// ignored, so that a file-size limit is an ordinary failed write (on Windows,
// which has neither of the last two, SIGINT and SIGTERM alone); running
// out of memory prints `out_of_memory_text` on `messages` and ends the run
// with `failure_status`.
void guard_run(int failure_status, std::FILE* messages, const char* out_of_memory_text);

// The temporary file that an abrupt end must remove, until it is forgotten.
void note_temporary_file(const char* path);
void forget_temporary_file();

// Ends the run as out of memory (see guard_run); used where an allocation
// failure is found by a returned null rather than by an exception.
[[noreturn]] void end_out_of_memory();

}  // namespace platform
