#!/usr/bin/env bash
# quillmark-export beside highlight and pygmentize, whole processes, on a 20 MB C file
# built from /usr/include and a 10 MB HTML file from documentation pages: wall time,
# MB/s and peak memory for HTML and RTF output.
# Usage: bench/export_vs_peers.sh [path/to/quillmark-export]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exporter=$(realpath "${1:-$here/../build/quillmark-export}")
need=(highlight python3-pygments time)
missing=()
for p in "${need[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
"$here/make_lexer_corpora.sh" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((20 * 1024 * 1024)) "$here/corpora/lex.C" > "$work/input.c"
head -c $((10 * 1024 * 1024)) "$here/corpora/lex.HTML" > "$work/input.html"

# The machines here share their hosts: every tool gets the best of RUNS runs
# (pygmentize one, it is far behind), timed to the millisecond.
runs=${RUNS:-3}

measure() {  # measure LABEL FILE RUNS -- COMMAND...  (sets $secs)
  local label=$1 file=$2 n=$3; shift 4
  local mb; mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN{printf "%.1f", b/1048576}')
  local best="" peak=0 kb t0 t1
  for ((i = 0; i < n; i++)); do
    t0=$(date +%s%N)
    if ! /usr/bin/time -f '%M' -o "$work/t" "$@" > "$work/out" 2>"$work/err"; then
      echo "$label: failed: $(head -c 300 "$work/err")" >&2
      return 1
    fi
    t1=$(date +%s%N)
    kb=$(tail -1 "$work/t")
    [ "$kb" -gt "$peak" ] && peak=$kb
    if [ -z "$best" ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  secs=$(awk -v ns="$best" 'BEGIN{printf "%.3f", ns/1e9}')
  printf '%-24s %7s s %7s MB/s  peak %4d MB  output %4d MB\n' "$label" "$secs" \
    "$(awk -v m="$mb" -v s="$secs" 'BEGIN{ if (s > 0) printf "%.1f", m/s; else print "inf" }')" \
    $((peak / 1024)) $(( $(stat -c %s "$work/out") / 1048576 ))
}

cd "$work"  # highlight leaves a style sheet in the current folder
for kind in c html; do
  f="$work/input.$kind"
  echo "== $kind input ($(( $(stat -c %s "$f") / 1048576 )) MB)"
  for fmt in html rtf; do
    measure "highlight $fmt" "$f" "$runs" -- highlight -i "$f" --out-format=$fmt
    peer=$secs
    measure "pygmentize $fmt" "$f" 1 -- pygmentize -f $fmt -O full "$f"
    measure "quillmark-export $fmt" "$f" "$runs" -- "$exporter" --format $fmt "$f"
    awk -v p="$peer" -v s="$secs" 'BEGIN{printf "%-24s %.1fx the throughput of highlight\n", "", p/s}'
  done
done
