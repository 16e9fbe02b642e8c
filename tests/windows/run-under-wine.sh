#!/usr/bin/env bash
# Builds the Windows programs (preset "windows") and their .zip, then runs
# the end-to-end tests of both builds of every program against the .exe
# files under wine: a native tree builds only the test programs, which start
# each .exe through wine in a prefix of this run's own.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

cmake --workflow --preset windows

# The installed programs, at a fixed place: the tests are built with their path.
programs=$PWD/out/wine/programs
rm -rf "$programs"
cmake --install out/windows --prefix "$programs" >/dev/null

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
# The prefix is made once, up front, and one wine server serves every run
# until the end: a run never meets a server that is just shutting down.
wineserver -p
wineboot -i 2>/dev/null

cmake -S . -B out/wine -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${CORVANE_WARNINGS_AS_ERRORS:-OFF}" \
  -DCORVANE_TEST_PROGRAM_DIR="$programs" -DCORVANE_TEST_LAUNCHER="$(command -v wine)" >/dev/null
cmake --build out/wine -j2 --target converter_end_to_end_tests compiler_end_to_end_tests \
  cvtool_end_to_end_tests
# Now and then wine itself fails a run before the program starts (exit 1 and
# no output at all); a failed test gets one more run, and a fault of the
# program fails both.
ctest --test-dir out/wine -L end_to_end --output-on-failure -j2 --repeat until-pass:2

echo "Windows build and its tests under wine: $((SECONDS - started)) s"
