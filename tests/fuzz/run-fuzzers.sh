#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60) on a copy of
# its seed corpus. Any crash, sanitizer report or broken invariant stops the
# script with a non-zero status; the input that caused it is kept in
# out/fuzz/findings/.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_converter_os2 fuzz_converter_dos fuzz_compiler_os2 fuzz_compiler_dos fuzz_escape_decoder
    fuzz_text_reader fuzz_decompile_os2 fuzz_decompile_dos fuzz_show)
fi

bin="$root/out/fuzz/tests/fuzz"
mkdir -p "$root/out/fuzz/findings"
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/${target%_os2}"
  seeds="${seeds%_dos}"
  work="$root/out/fuzz/corpus/$target"
  mkdir -p "$work"
  echo "=== $target for ${seconds}s (seeds: ${seeds#$root/})"
  "$bin/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$root/out/fuzz/findings/$target-" "$work" "$seeds"
done
