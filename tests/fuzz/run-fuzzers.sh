#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60) on a copy of
# its seed corpus, as many at once as there are cores. Any crash, sanitizer report or broken invariant stops the
# script with a non-zero status; the input that caused it is kept in
# out/fuzz/findings/.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_converter_os2 fuzz_converter_dos fuzz_compiler_os2 fuzz_compiler_dos fuzz_escape_decoder
    fuzz_text_reader fuzz_decompile_os2 fuzz_decompile_dos fuzz_show
    fuzz_check_verdict_os2 fuzz_check_verdict_dos fuzz_config_check_verdict_os2
    fuzz_config_check_verdict_dos fuzz_translation_check_os2 fuzz_translation_check_dos
    fuzz_message_pairing)
fi

bin="$root/out/fuzz/tests/fuzz"
mkdir -p "$root/out/fuzz/findings" "$root/out/fuzz/logs"

# One target on its own copy of the seeds; its lines go to its log.
run_target() {
  local target=$1
  local seeds="$root/tests/fuzz/corpus/${target%_os2}"
  seeds="${seeds%_dos}"
  # Check's verdicts are tried on the compiler's and the converter's own seeds.
  [ "${seeds##*/}" != fuzz_check_verdict ] || seeds="$root/tests/fuzz/corpus/fuzz_compiler"
  [ "${seeds##*/}" != fuzz_config_check_verdict ] || seeds="$root/tests/fuzz/corpus/fuzz_converter"
  # A translation against itself is tried on the compiler's seeds too.
  [ "${seeds##*/}" != fuzz_translation_check ] || seeds="$root/tests/fuzz/corpus/fuzz_compiler"
  local work="$root/out/fuzz/corpus/$target"
  mkdir -p "$work"
  echo "=== $target for ${seconds}s (seeds: ${seeds#$root/})"
  "$bin/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$root/out/fuzz/findings/$target-" "$work" "$seeds"
}

# As many targets at once as there are cores; each log is shown when its
# target ends, and any target that fails fails the script.
status=0
running=()
finish_oldest() {
  local pid=${running[0]%%:*} target=${running[0]#*:}
  wait "$pid" || { echo "=== $target FAILED"; status=1; }
  cat "$root/out/fuzz/logs/$target.log"
  running=("${running[@]:1}")
}
for target in "${targets[@]}"; do
  run_target "$target" >"$root/out/fuzz/logs/$target.log" 2>&1 &
  running+=("$!:$target")
  if [ ${#running[@]} -ge "$(nproc)" ]; then finish_oldest; fi
done
while [ ${#running[@]} -gt 0 ]; do finish_oldest; done
exit $status
