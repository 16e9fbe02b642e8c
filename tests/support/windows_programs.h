// Whether the end-to-end tests run the Windows programs (under wine) rather
// than the ones built for this host. What only a POSIX host can do or show
// is skipped there, saying why; what only Windows has is skipped elsewhere.
#pragma once

#include <gtest/gtest.h>

namespace test_support {

inline bool windows_programs() { return CORVANE_TEST_LAUNCHER[0] != '\0'; }

}  // namespace test_support

#define SKIP_UNLESS_POSIX_PROGRAMS(reason) \
  if (test_support::windows_programs()) GTEST_SKIP() << "POSIX programs only: " << (reason)

#define SKIP_UNLESS_WINDOWS_PROGRAMS()   \
  if (!test_support::windows_programs()) \
  GTEST_SKIP() << "Windows programs only (run by tests/windows/run-under-wine.sh)"
