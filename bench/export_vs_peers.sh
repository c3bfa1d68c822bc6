#!/usr/bin/env bash
# quillmark-export beside highlight and pygmentize, whole processes, on a 20 MB C file
# built from /usr/include and a 10 MB HTML file from documentation pages: wall time,
# MB/s and peak memory for HTML and RTF output.
# Usage: bench/export_vs_peers.sh [path/to/quillmark-export]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exporter=${1:-$here/../build/quillmark-export}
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

measure() {  # measure LABEL FILE -- COMMAND...
  local label=$1 file=$2; shift 3
  local mb; mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN{printf "%.1f", b/1048576}')
  /usr/bin/time -f '%e %M' -o "$work/t" "$@" > "$work/out" 2>/dev/null || true
  read -r secs kb < "$work/t"
  printf '%-28s %6s s %8s MB/s  peak %5d MB  output %5d MB\n' "$label" "$secs" \
    "$(awk -v m="$mb" -v s="$secs" 'BEGIN{ if (s > 0) printf "%.1f", m/s; else print "inf" }')" \
    $((kb / 1024)) $(( $(stat -c %s "$work/out") / 1048576 ))
}

cd "$work"  # highlight leaves a style sheet in the current folder
for kind in c html; do
  f="$work/input.$kind"
  echo "== $kind input ($(( $(stat -c %s "$f") / 1048576 )) MB)"
  for fmt in html rtf; do
    measure "quillmark-export $fmt" "$f" -- "$exporter" --format $fmt "$f"
    measure "highlight $fmt" "$f" -- highlight -i "$f" --out-format=$fmt
    measure "pygmentize $fmt" "$f" -- pygmentize -f $fmt -O full "$f"
  done
done
