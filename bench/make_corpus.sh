#!/usr/bin/env bash
# Writes bench/corpora/big<N>.txt: N MB of C text built from the system headers.
# Usage: make_corpus.sh [MB]
set -euo pipefail
mb=${1:-100}
here="$(cd "$(dirname "$0")" && pwd)"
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
