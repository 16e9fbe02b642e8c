#!/usr/bin/env bash
# Builds the five programs and runs them on the examples: the converter on a
# copy of the example node and of the example DOS drive (so the files it
# writes stay out of the source tree), the language compiler on the
# example language sources, cvtool check on the German translation
# against its English reference, and cvtool merge of an older German
# translation that brings it up to the English source.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/out/example"

cmake --preset default >/dev/null
cmake --build --preset default --target cfgconvp cfgconv langcompp langcomp cvtool

bin="$root/out/default"
rm -rf "$out"
mkdir -p "$out"

for program in cfgconvp cfgconv; do
  echo "=== $program, in a copy of examples/node ($out/$program)"
  cp -r "$root/examples/node" "$out/$program"
  (cd "$out/$program" && "$bin/converter/$program")
  echo "--- files written:"
  (cd "$out/$program" && ls -l Corvane.Prm Mail.Sys 2>/dev/null || true)
  echo
done

# The same node as a DOS machine keeps it: upper-case names, backslashes and
# drive C:, mapped to a copy of examples/dos-drive.
for program in cfgconvp cfgconv; do
  drive="$out/dos-$program"
  echo "=== $program with CORVANE=C:\\Mailer and CORVANE_DRIVES=C=$drive"
  cp -r "$root/examples/dos-drive" "$drive"
  (cd "$out" && CORVANE='C:\Mailer' CORVANE_DRIVES="C=$drive" "$bin/converter/$program")
  echo "--- files written:"
  ls -l "$drive/MAILER/Corvane.Prm" "$drive/MAILER/Mail.Sys"
  echo
done

for program in langcompp langcomp; do
  for language in english deutsch; do
    name="$(tr '[:lower:]' '[:upper:]' <<<"${language:0:1}")${language:1}"
    echo "=== $program examples/language/$language.src $out/$name-$program.Lng"
    "$bin/compiler/$program" "$root/examples/language/$language.src" "$out/$name-$program.Lng"
    echo
  done
done

echo "=== cvtool check --statistics --reference english.src deutsch.src (in examples/language)"
(cd "$root/examples/language" &&
  "$bin/cvtool/cvtool" check --statistics --reference english.src deutsch.src)
echo

echo "=== cvtool merge --reference english.src deutsch-alt.src -o $out/deutsch-merged.src"
(cd "$root/examples/language" &&
  "$bin/cvtool/cvtool" merge --reference english.src deutsch-alt.src -o "$out/deutsch-merged.src")
grep -n 'cvtool merge' "$out/deutsch-merged.src"
for program in langcompp langcomp; do
  echo "--- $program $out/deutsch-merged.src $out/Deutsch-merged-$program.Lng"
  "$bin/compiler/$program" "$out/deutsch-merged.src" "$out/Deutsch-merged-$program.Lng"
done
echo "--- cvtool check --statistics --reference english.src $out/deutsch-merged.src"
(cd "$root/examples/language" &&
  "$bin/cvtool/cvtool" check --statistics --reference english.src "$out/deutsch-merged.src")
echo
echo "Written below $out"
