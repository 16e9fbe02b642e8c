/*
 * Narrows down the smallest sufficient limit by bisection, then walks down from it page by page
 * and passes on the runs that broke off.
 */
#include "tests/support/memory_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

void scan_memory_limits(ProgramRun run, const std::function<void()>& before_each,
                        const std::function<void(const ProgramResult&)>& failed) {
  const auto run_with = [&](unsigned long limit) {
    run.memory_limit = limit;
    return run_program(run);
  };
  unsigned long low = 1ul << 20, high = 256ul << 20;
  ASSERT_EQ(run_with(high).exit_status, 0);
  // `high` is always a limit that worked; `low` starts at 1 MiB, assumed too small without a run.
  while (high - low > 4096) {
    const unsigned long middle = (low + high) / 2;
    (run_with(middle).exit_status == 0 ? high : low) = middle;
  }
  // 512 KiB in 4 KiB steps makes 128 runs, the first at `high` itself.
  for (unsigned long limit = high; limit + (512ul << 10) > high && limit > 4096; limit -= 4096) {
    before_each();
    const ProgramResult result = run_with(limit);
    SCOPED_TRACE(std::to_string(limit) + ": " + result.out + result.err);
    const bool never_started = result.exit_status == 127 ||
                               (result.signal != 0 && result.out.empty() && result.err.empty());
    if (result.exit_status == 0 || never_started) continue;
    failed(result);
  }
}

}  // namespace test_support
