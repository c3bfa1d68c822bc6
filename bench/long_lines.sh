#!/usr/bin/env bash
# How long the window stops answering for text without break opportunities, seen from outside
# (ping_probe.py sends _NET_WM_PING): a run whose program prints one 1 MB line of "a" into the
# output pane, and an HTML page with a 400 KB word in the preview. Prints the longest wait per case.
# Usage: bench/long_lines.sh [path/to/quillmark] [ping_probe.py]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quillmark=${1:-$here/../build/quillmark}
probe=${2:-$here/../../shared/tools/ping_probe.py}
for p in Xvfb xdotool; do
  command -v "$p" >/dev/null || { echo "$p is needed (packages xvfb, xdotool)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is needed (scripts/deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
xvfb=""
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; [ -n "$xvfb" ] && { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }; rm -rf "$work"' EXIT
Xvfb :95 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:95
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
# A copy in a folder of its own: execute.ini lives beside it.
mkdir -p "$work/bin" "$work/docs"
cp "$quillmark" "$work/bin/quillmark"
export XDG_CONFIG_HOME=$work/cfg XDG_CACHE_HOME=$work/cache

window() {  # window NAME-PATTERN: waits for it, at most 20 s
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# 1. One 1 MB line, without and with its final line break; for comparison, a short line (the
# pane's first page costs the same fonts whatever it shows).
for ending in "" "\\n" short; do
  if [ "$ending" = short ]; then
    printf 'print("a")\n' > "$work/docs/line.bat"
  else
    printf 'import sys\nsys.stdout.write("a" * 1048576 + "%s")\n' "$ending" > "$work/docs/line.bat"
  fi
  printf '[BAT]\ncommand=python3 %%FULLFILENAME_W%%\nsave=false\ndos=true\n' > "$work/bin/execute.ini"
  "$work/bin/quillmark" "$work/docs/line.bat" 2>>"${BENCH_LOG:-/dev/null}" &
  pid=$!
  w=$(window '^line.bat - ')
  xdotool windowfocus --sync "$w"
  sleep 1
  xdotool key ctrl+F9
  case $ending in
    short) what="a short line" ;;
    "") what="1 MB line" ;;
    *) what="1 MB line with its line break" ;;
  esac
  echo "$what in the output pane: $(/usr/bin/python3 "$probe" "$w" 8)"
  kill $pid; wait $pid 2>/dev/null || true; pid=""
done

# 2. A 400 KB word in the preview of an HTML page.
{ printf '<html><body><p>'; head -c 409600 /dev/zero | tr '\0' 'a'; printf '</p></body></html>\n'; } > "$work/docs/word.html"
"$work/bin/quillmark" "$work/docs/word.html" 2>/dev/null &
pid=$!
start=$(date +%s%N)
w=$(window '^word.html - ')
echo "400 KB word in the preview (window shown after $(( ($(date +%s%N) - start) / 1000000 )) ms): $(/usr/bin/python3 "$probe" "$w" 8)"
