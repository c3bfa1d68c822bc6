#!/usr/bin/env bash
# Saving a 100 MB document (the editor's save path: temporary file, fsync, rename)
# beside cp copying the same file, with and without a sync.
# Usage: bench/save_vs_cp.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=${1:-$here/../build}
file=$("$here/make_corpus.sh" 100)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
t() { local s e; s=$(date +%s%N); "$@"; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
for i in 1 2 3; do
  a=$(t cp "$file" "$dir/copy.txt")
  b=$(t sh -c "cp '$file' '$dir/copy2.txt' && sync '$dir/copy2.txt'")
  echo "cp: $a ms   cp + sync: $b ms"
done
"$build/bench/editor_bench" --benchmark_filter='BM_Save' 2>/dev/null | grep BM_
