#!/usr/bin/env bash
# Prints C files of 0.5 and 5 MB to PDF through the print command: time to the page count, print time, peak memory.
# Usage: print_big_file.sh BUILD-DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=${1:-$here/../build-test}
big=$("$here/make_corpus.sh" 5)
small="$here/corpora/big0.5.txt"
head -c $((512 * 1024)) "$big" > "$small"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in "$small" "$big"; do
    echo "== $(basename "$f") ($(stat -c %s "$f") bytes)"
    /usr/bin/time -f "whole process: %e s, peak resident %M KB" "$build/bench/print_big_file" "$f" "$out/out.pdf"
    echo "PDF: $(pdfinfo "$out/out.pdf" | awk '/^Pages:/ {print $2}') pages, $(stat -c %s "$out/out.pdf") bytes"
done
