// Runs a program under address-space limits around the smallest one that
// lets it complete, the way a tight `ulimit -v` would, and hands each run
// that started but did not complete to the test.
#pragma once

#include <functional>

#include "tests/support/program_run.h"

namespace test_support {

// Finds the smallest limit (to 4 KiB) at which `run` exits 0, then runs it
// at every 4 KiB step up to 512 KiB below that. `before_each` runs before
// every run of the scan (to remove what an earlier run wrote); `failed` is
// called with each result that is neither a complete run nor one that never
// started (the system's own start-up code needs memory too: it ends with
// 127, or, linked into the program, with a signal before anything was
// printed).
void scan_memory_limits(ProgramRun run, const std::function<void()>& before_each,
                        const std::function<void(const ProgramResult&)>& failed);

}  // namespace test_support
