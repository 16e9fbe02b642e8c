#!/usr/bin/env bash
# Speed of the four programs, measured against cp and cat of the same bytes,
# and of cvtool's show, diff and decompile against the compiler.
# Builds a Release tree of its own (out/bench), writes the inputs below it,
# then times every program on each input with hyperfine and prints one
# markdown table:
#
#   CPU          median of the rounds' mean user+sys time of the program
#   / cat, / cp  that median over the median of `cat <inputs>` (into
#                /dev/null) and of `cp <inputs> <folder>`, timed in the same
#                hyperfine call, so the three share the machine's mood
#   peak RSS     /usr/bin/time -f %M, the largest of three runs, and its
#                distance from an empty C++ program built by the same
#                compiler and linked the way the programs are
#
# and two more tables: cvtool on the largest compiled file (diff against a
# copy with a message, a remap entry and a product name changed), its CPU
# time over that of langcompp compiling the file's source; and cvtool check
# on the two configurations over cfgconvp converting them; each timed in
# the same hyperfine call as what it is set against.
#
#   bench/run.sh [ROUNDS]      (default 5; each round is one hyperfine call)
#
# Every timing runs on one processor (BENCH_CPU, default 0, through taskset
# when there is one): the processors of a shared or virtual machine can
# differ by a third in speed, and a program timed on one against cat on the
# other says nothing.
#
# Not a test and not part of CI: the figures depend on the machine. The
# goals, earlier figures and how each gain was measured: docs/speed.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-5}"
build="$root/out/bench"
inputs="$build/inputs"
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCH_CPU:-0}"); fi

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "bench/run.sh needs: ${missing[*]} (apt-get install ${missing[*]})" >&2
    exit 1
  fi
fi

# --- Build -----------------------------------------------------------------
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target cfgconvp cfgconv langcompp langcomp cvtool >/dev/null
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
printf 'int main() { return 0; }\n' >"$build/empty.cpp"
linkage="$(ldd "$build/compiler/langcompp" 2>&1 || true)"
if grep -q libstdc++ <<<"$linkage"; then
  # Loaded even though nothing of it is used, as it is for the programs.
  empty_link=(-Wl,--no-as-needed -lstdc++)
elif grep -q -e "statically linked" -e "not a dynamic" <<<"$linkage"; then
  empty_link=(-static-pie)
else
  empty_link=()
fi
"$compiler" -O2 -o "$build/empty" "$build/empty.cpp" "${empty_link[@]}"

# --- Inputs ----------------------------------------------------------------
rm -rf "$inputs"
mkdir -p "$inputs"

# Standard input to FILE with one write, as an editor saves a file: a file
# written in many small pieces lies scattered on the disk, which slows every
# reader of it, cat included.
write_in_one_piece() { # FILE
  local staged="$1.staged"
  cat >"$staged"
  dd if="$staged" of="$1" bs="$(($(stat -c %s "$staged") + 1))" iflag=fullblock status=none
  rm "$staged"
}

# The largest source the compiled file allows: 1000 messages holding 32000
# bytes with their zero bytes, 1024 + 1024 remap lines, 8192 bytes of product
# names, 2560 bytes of ANSI entries. PAD extra comment lines of 66 bytes each
# follow; the compiler reads and passes over them.
write_source() { # FILE PAD
  awk -v pad="$2" 'function rep(c, n,  s) { s = ""; while (n-- > 0) s = s c; return s }
  BEGIN {
    print "L1000"
    for (i = 0; i < 1000; i++) printf "LMessage %d of padded texts\\n\n", 100000 + i
    for (i = 0; i < 1024; i++) { printf "T%d 1%d\n", i, i; printf "U%d 2%d\n", i, i }
    print "P-1 Generic"
    for (c = 0; c < 255; c++) printf "P%d Product name %d%s\n", c, 100000 + c, rep(".", 12)
    print "P255 " rep("z", 23)
    for (i = 0; i < 20; i++) printf "A00%d %s\n", 10 + i, rep("e", 125)
    line = "; padding the reader passes over " rep("-", 32)
    for (i = 0; i < pad; i++) print line
  }' | write_in_one_piece "$1"
}

# A configuration of about LINES lines: Corvane.Evt, and Corvane.Cfg with the
# node's identity and ten Include lines, each file a tenth of the lines. The
# lines mix what a real node holds: comments, empty lines, the mailer's own
# settings (which the converter passes over) and every keyword the converter
# reads, the mail directories and addresses among them.
write_configuration() { # FOLDER LINES
  local folder="$1" lines="$2"
  mkdir -p "$folder/Mail/Netmail" "$folder/Mail/Netfile" "$folder/Mail/Hold"
  printf '%s\n' "; Events of the bench node" "Address 2:250/100" \
    "Event All 00:00 24:00 Dynamic" | write_in_one_piece "$folder/Corvane.Evt"
  {
    printf '%s\n' "; Bench node" "System Bench Node" "Sysop Bench Sysop" "Aka 2:250/101"
    for part in $(seq -w 1 10); do echo "Include Part$part.Cfg"; done
  } | write_in_one_piece "$folder/Corvane.Cfg"
  for part in $(seq -w 1 10); do
    awk -v n="$((lines / 10))" -v part="$part" 'BEGIN {
      rows = split("; Session settings of part " part "##Baud 38400#NetMail mail/netmail/#" \
                   "Port 1#Zone 2#Modem ATZ|#NetFile mail/netfile#StatusLog mailer.log#" \
                   "System Bench Node#; Sessions#Sysop Bench Sysop#Download inbound#" \
                   "Hold mail/hold/#Boss 250/1#Dial 1-555-1234#PrivateNet 999#" \
                   "Aka 2:250/7#Banner Welcome to the bench node#Point 2:250/100.1#" \
                   "Statistics on##Address 250/9#MaxSessions 4",
                   row, "#")
      for (i = 0; i < n; i++) print row[i % rows + 1]
    }' | write_in_one_piece "$folder/Part$part.Cfg"
  done
}

write_source "$inputs/largest.src" 0
write_source "$inputs/padded.src" \
  "$(((66000000 - $(stat -c %s "$inputs/largest.src")) / 66))"
sed -e 's/^LMessage 100005 of padded texts/LMessage five/' -e 's/^T5 15$/T5 99/' \
  -e 's/^P7 Product name 100007/P7 Renamed/' "$inputs/largest.src" |
  write_in_one_piece "$inputs/changed.src"
"$build/compiler/langcompp" "$inputs/largest.src" "$inputs/largest.lng" >/dev/null 2>&1
"$build/compiler/langcompp" "$inputs/changed.src" "$inputs/changed.lng" >/dev/null 2>&1
write_configuration "$inputs/config-10k" 10000
write_configuration "$inputs/config-1m" 1000000

# --- Timing ----------------------------------------------------------------
cpu_ms() { # CSV ROW -> user+sys of that command, milliseconds
  awk -F, -v row="$2" 'NR == row + 1 { printf "%.3f", ($5 + $6) * 1000 }' "$1"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The largest of three runs' peak resident set, in KB.
peak_kb() {
  # A status of 1 is an answer too (cvtool diff found differences).
  for run in 1 2 3; do { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; done |
    sort -n | tail -n 1
}

# The median over the rounds of each command's CPU ms, space-separated:
# FOLDER RUNS [-i] COMMAND... (-i: a failing status is an answer too, as
# cvtool diff's 1 is), all timed in the same hyperfine call in FOLDER.
median_cpu_ms() {
  local folder="$1" runs="$2"
  shift 2
  local ignore=()
  if [ "$1" = "-i" ]; then
    ignore=(-i)
    shift
  fi
  local count=$#
  (
    cd "$folder"
    for round in $(seq "$rounds"); do
      "${pin[@]}" hyperfine -N "${ignore[@]}" --style none --warmup 2 --runs "$runs" \
        --export-csv "round.csv" "$@" >/dev/null 2>>"$build/hyperfine.log"
      for row in $(seq "$count"); do printf '%s ' "$(cpu_ms round.csv "$row")"; done
      echo
    done >times.txt
  )
  for column in $(seq "$count"); do
    printf '%s ' "$(cut -d' ' -f"$column" "$folder/times.txt" | median)"
  done
  echo
}

empty_kb="$(peak_kb "$build/empty")"
echo "| program | input | CPU ms | / cat | / cp | peak RSS KB | over empty KB |"
echo "|---|---|---:|---:|---:|---:|---:|"

# One row: NAME INPUT-LABEL FOLDER RUNS PROGRAM-COMMAND -- FILES...
time_row() {
  local name="$1" label="$2" folder="$3" runs="$4" command="$5"
  shift 6
  local files="$*"
  rm -rf "$folder/copy" && mkdir "$folder/copy"
  local p c k
  read -r p c k < <(median_cpu_ms "$folder" "$runs" "$command" "cat $files" "cp $files copy/")
  local rss
  # shellcheck disable=SC2086
  rss="$(cd "$folder" && peak_kb $command)"
  awk -v n="$name" -v l="$label" -v p="$p" -v c="$c" -v k="$k" -v r="$rss" -v e="$empty_kb" \
    'BEGIN { printf "| %s | %s | %.2f | %.2f | %.2f | %d | %d |\n", n, l, p, p / c, p / k, r, r - e }'
}

config_files="Corvane.Evt Corvane.Cfg $(printf 'Part%02d.Cfg ' $(seq 1 10))"
for program in langcompp langcomp; do
  time_row "$program" "largest source (65 KB)" "$inputs" 30 \
    "$build/compiler/$program largest.src largest.lng" -- largest.src
  time_row "$program" "padded source (66 MB)" "$inputs" 10 \
    "$build/compiler/$program padded.src padded.lng" -- padded.src
done
for program in cfgconvp cfgconv; do
  time_row "$program" "10,000-line configuration" "$inputs/config-10k" 30 \
    "$build/converter/$program" -- $config_files
  time_row "$program" "1,000,000-line configuration" "$inputs/config-1m" 10 \
    "$build/converter/$program" -- $config_files
done
echo
echo "Empty C++ program: peak RSS $empty_kb KB; $rounds rounds per row. Goals: docs/speed.md."

# One row: LABEL FOLDER RUNS COMMAND BASELINE, the command's CPU time against
# the baseline's, timed in the same hyperfine call in FOLDER.
versus_row() {
  local label="$1" folder="$2" runs="$3" command="$4" baseline="$5"
  local v c rss
  read -r v c < <(median_cpu_ms "$folder" "$runs" -i "$command" "$baseline")
  # shellcheck disable=SC2086
  rss="$(cd "$folder" && peak_kb $command)"
  awk -v n="$label" -v v="$v" -v c="$c" -v r="$rss" \
    'BEGIN { printf "| %s | %.2f | %.2f | %.2f | %d |\n", n, v, c, v / c, r }'
}

compile="$build/compiler/langcompp largest.src compiled.lng"
echo
echo "| command on the largest compiled file | CPU ms | langcompp CPU ms | / langcompp | peak RSS KB |"
echo "|---|---:|---:|---:|---:|"
versus_row "cvtool show" "$inputs" 30 "$build/cvtool/cvtool show largest.lng" "$compile"
versus_row "cvtool show --json" "$inputs" 30 "$build/cvtool/cvtool show --json largest.lng" "$compile"
versus_row "cvtool diff" "$inputs" 30 "$build/cvtool/cvtool diff largest.lng changed.lng" "$compile"
versus_row "cvtool decompile" "$inputs" 30 \
  "$build/cvtool/cvtool decompile largest.lng -o decompiled.src" "$compile"

# cvtool check reads the configuration as the converter does, and checks
# every line on the way.
echo
echo "| cvtool check on | CPU ms | cfgconvp CPU ms | / cfgconvp | peak RSS KB |"
echo "|---|---:|---:|---:|---:|"
versus_row "10,000-line configuration" "$inputs/config-10k" 30 \
  "$build/cvtool/cvtool check Corvane.Evt Corvane.Cfg" "$build/converter/cfgconvp"
versus_row "1,000,000-line configuration" "$inputs/config-1m" 10 \
  "$build/cvtool/cvtool check Corvane.Evt Corvane.Cfg" "$build/converter/cfgconvp"
