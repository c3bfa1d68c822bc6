#!/usr/bin/env bash
# Writes bench/corpora/big<N>.txt: N MB of C text built from the system headers; with
# "line", bench/corpora/line<N>.txt: the same text as one line (line breaks made blanks).
# Usage: make_corpus.sh [MB] [line]
set -euo pipefail
mb=${1:-100}
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${2:-}" = line ]; then
  out="$here/corpora/line$mb.txt"
  [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq $((mb * 1024 * 1024)) ] && { echo "$out"; exit 0; }
  tr '\n\r' '  ' < "$("$0" "$mb")" > "$out"
  echo "$out"
  exit 0
fi
out="$here/corpora/big$mb.txt"
mkdir -p "$here/corpora"
[ -f "$out" ] && [ "$(stat -c %s "$out")" -eq $((mb * 1024 * 1024)) ] && { echo "$out"; exit 0; }
headers=$(mktemp)
find /usr/include -name '*.h' -type f -print0 | sort -z | xargs -0 cat > "$headers"
: > "$out"
while [ "$(stat -c %s "$out")" -lt $((mb * 1024 * 1024)) ]; do cat "$headers" >> "$out"; done
truncate -s $((mb * 1024 * 1024)) "$out"
rm -f "$headers"
echo "$out"
