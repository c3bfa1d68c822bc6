#!/usr/bin/env bash
# Start-up with a hostile plug-in: a 54 KB file of 1000 buttons with empty 256x256 glyphs,
# registered N times; under Xvfb, time until the main window shows (message boxes on the
# way are answered with Return) and the process's peak memory, per run and as the median.
# Usage: bench/plugin_flood.sh [path/to/quillmark] [registrations] [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quillmark=${1:-$here/../build/quillmark}
regs=${2:-8}
runs=${3:-3}
for p in Xvfb xdotool /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "$p is needed (packages xvfb, xdotool, time)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=""
# The server ends with the script, and is waited for, so that the next run can take its display.
trap '[ -n "$xvfb" ] && { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }; rm -rf "$work"' EXIT
Xvfb :96 -screen 0 1600x1200x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:96
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

# The plug-in: each button only a caption, a hint and a glyph header of 256 x 256 pixels.
plugin=$work/flood.ini
{
  printf '[Plugin]\r\nCaption=Flood\r\n'
  for ((b = 0; b < 1000; b++)); do
    printf '[b%d]\r\nCaption=B%d\r\nHint=button %d\r\nGlyph=256\xa7256$\r\n' $b $b $b
  done
} > "$plugin"
size=$(stat -c %s "$plugin")
mkdir -p "$work/cfg/Quillmark"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillmark\\plugins]\r\n'
  for ((r = 0; r < regs; r++)); do printf '"Plugin%d"="%s"\r\n' $r "$plugin"; done
} > "$work/cfg/Quillmark/registry.reg.in"
probe=$work/flood-probe.txt
echo probe > "$probe"
echo "plug-in: $size bytes, 1000 buttons of 256x256 glyphs, registered $regs times; $quillmark"

now() { date +%s.%N; }
for ((run = 1; run <= runs; run++)); do
  cp "$work/cfg/Quillmark/registry.reg.in" "$work/cfg/Quillmark/registry.reg"
  start=$(now)
  XDG_CONFIG_HOME=$work/cfg HOME=$work /usr/bin/time -f '%M' -o "$work/rss" "$quillmark" "$probe" >/dev/null 2>&1 &
  pid=$!
  shown=""
  boxes=0
  while [ -z "$shown" ] && awk -v a="$start" -v b="$(now)" 'BEGIN{exit !(b-a < 120)}'; do
    child=$(pgrep -P $pid | head -1 || true)
    for w in $( [ -n "$child" ] && xdotool search --onlyvisible --pid "$child" 2>/dev/null || true); do
      if xdotool getwindowname "$w" 2>/dev/null | grep -q flood-probe; then shown=$(now); break; fi
      xdotool key --window "$w" Return 2>/dev/null && boxes=$((boxes + 1)) || true
    done
    [ -n "$shown" ] || sleep 0.02
  done
  kill "$child" 2>/dev/null || true
  wait $pid 2>/dev/null || true
  rss=$(( $(tail -1 "$work/rss" | grep -o '^[0-9]*' || echo 0) / 1024 ))
  if [ -z "$shown" ]; then echo "run $run: no window within 120 s   peak $rss MiB"; continue; fi
  awk -v a="$start" -v b="$shown" -v m="$rss" -v r="$run" -v n="$boxes" \
    'BEGIN{printf "run %d: window %6.2f s   peak %5d MiB   boxes answered %d\n", r, b-a, m, n}' | tee -a "$work/runs"
done
[ -s "$work/runs" ] && sort -n -k4 "$work/runs" | awk '{w[NR]=$4; m[NR]=$7} END{i=int((NR+1)/2); printf "median: window %.2f s, peak %d MiB\n", w[i], m[i]}'
