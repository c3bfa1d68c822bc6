#!/usr/bin/env bash
# quillmark-export beside Debian's highlight and pygmentize, whole processes, on a 20 MB C
# file built from /usr/include and a 10 MB HTML file from documentation pages: time (median
# and spread of alternating rounds), CPU, peak memory and the ratio to each peer for HTML and
# RTF output; then peak memory of quillmark-export on 100 MB.
# Usage: bench/export_vs_peers.sh [path/to/quillmark-export [path/to/an-older-quillmark-export]]
#   An older build, when given, runs in the same rounds as "before".
#   RUNS (default 5) rounds for highlight and quillmark-export, PYG_RUNS (default 3) for
#   pygmentize (0 leaves it out).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exporter=$(realpath "${1:-$here/../build/quillmark-export}")
before=${2:+$(realpath "$2")}
runs=${RUNS:-5}
pyg_runs=${PYG_RUNS:-3}
need=(highlight python3-pygments)
missing=()
for p in "${need[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# A peer runs as the system's package has it: whatever else comes first on
# PATH (a virtualenv, a build of one's own) is named and passed over.
system_tool() {  # system_tool PACKAGE COMMAND -> the package's own COMMAND
  local pkg=$1 cmd=$2 first own
  own=$(dpkg -L "$pkg" | grep -E "/s?bin/$cmd\$" | head -1)
  [ -n "$own" ] || { echo "$pkg has no $cmd" >&2; exit 1; }
  first=$(command -v "$cmd" || true)
  if [ -n "$first" ] && [ "$(realpath "$first")" != "$(realpath "$own")" ]; then
    echo "note: $first comes first on PATH and is not Debian's $pkg; running $own" >&2
  fi
  echo "$own"
}
highlight=$(system_tool highlight highlight)
pygmentize=$(system_tool python3-pygments pygmentize)

"$here/make_lexer_corpora.sh" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((20 * 1024 * 1024)) "$here/corpora/lex.C" > "$work/input.c"
head -c $((10 * 1024 * 1024)) "$here/corpora/lex.HTML" > "$work/input.html"
for _ in 1 2 3 4 5; do cat "$here/corpora/lex.C"; done | head -c $((100 * 1024 * 1024)) > "$work/big.c"

echo "quillmark-export: $exporter ($(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?'))"
[ -z "$before" ] || echo "before: $before"
echo "highlight: $highlight, $(dpkg-query -W -f='${Package} ${Version}' highlight)"
echo "pygmentize: $pygmentize, $(dpkg-query -W -f='${Package} ${Version}' python3-pygments)"
echo "machine: $(nproc) cores; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rounds: $runs (pygmentize $pyg_runs); each round runs highlight, quillmark-export${before:+, before}, pygmentize in turn"

cd "$work"  # highlight leaves a style sheet in the current folder
for kind in c html; do
  f="$work/input.$kind"
  for fmt in html rtf; do
    echo "== $kind input ($(( $(stat -c %s "$f") / 1048576 )) MB), $fmt output"
    tools=(--tool "highlight=$highlight -i $f --out-format=$fmt"
           --tool "quillmark-export=$exporter --format $fmt $f")
    ratios=(--ratio quillmark-export:highlight)
    if [ -n "$before" ]; then
      tools+=(--tool "before=$before --format $fmt $f")
      ratios+=(--ratio before:highlight)
    fi
    if [ "$pyg_runs" -gt 0 ]; then
      tools+=(--tool "pygmentize:$pyg_runs=$pygmentize -f $fmt -O full $f")
      ratios+=(--ratio quillmark-export:pygmentize)
    fi
    python3 "$here/peer_timing.py" --input "$f" --rounds "$runs" --out "$work/out" "${tools[@]}" "${ratios[@]}"
  done
done

echo "== peak memory on $(( $(stat -c %s "$work/big.c") / 1048576 )) MB of C (target: input + 40 MB)"
for fmt in html rtf; do
  tools=(--tool "quillmark-export $fmt=$exporter --format $fmt $work/big.c")
  [ -z "$before" ] || tools+=(--tool "before $fmt=$before --format $fmt $work/big.c")
  python3 "$here/peer_timing.py" --input "$work/big.c" --rounds 3 --out "$work/out" "${tools[@]}"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
