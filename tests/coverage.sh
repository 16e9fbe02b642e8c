#!/usr/bin/env bash
# Builds the tests with gcc's coverage counters, runs them all, and prints
# the line and branch coverage of converter/ and compiler/ (test files
# left out). The end-to-end tests count too: the programs they start write
# their counters into the build tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v gcovr >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gcovr
fi

find out/coverage -name '*.gcda' -delete 2>/dev/null || true
cmake --workflow --preset coverage

gcovr --root "$root" --object-directory "$root/out/coverage" \
  --filter 'converter/' --filter 'compiler/' --exclude '.*_test\.cpp' --exclude '.*/failing_memory\.h' \
  --exclude-throw-branches --exclude-unreachable-branches \
  --txt "$root/out/coverage/lines.txt" --print-summary
gcovr --root "$root" --object-directory "$root/out/coverage" \
  --filter 'converter/' --filter 'compiler/' --exclude '.*_test\.cpp' --exclude '.*/failing_memory\.h' \
  --exclude-throw-branches --exclude-unreachable-branches \
  --branches --txt "$root/out/coverage/branches.txt"
echo "Per file: out/coverage/lines.txt and out/coverage/branches.txt"
