#!/usr/bin/env bash
# Opens a big file in Quillmark and in SciTE, turn about, under Xvfb: time to a shown window
# with the file's name in its title, time until the process has settled (no CPU used for
# 0.5 s), and peak memory; prints every run, the median with min-max, and Quillmark's ratio.
# With "line", the file is one line of MB megabytes and Quillmark runs alone (no other
# editor shows such a line in reasonable time); with "alone" as the fifth argument Quillmark
# runs alone on the lines file too (SciTE is then neither installed nor run).
# Usage: bench/open_big_file.sh [path/to/quillmark] [MB] [runs] [lines|line] [alone]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quillmark=${1:-$here/../build/quillmark}
mb=${2:-100}
runs=${3:-5}
shape=${4:-lines}
solo=0; { [ "$shape" = line ] || [ "${5:-}" = alone ]; } && solo=1
need=(xvfb xdotool time)
[ $solo = 1 ] || need+=(scite)
missing=()
for p in "${need[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ $solo = 0 ]; then
  # The peer is the one first on PATH, and only when the system's own package installed it.
  peer=$(command -v scite || true)
  peer_pkg=$( [ -n "$peer" ] && dpkg -S "$(readlink -f "$peer")" 2>/dev/null | head -1 | cut -d: -f1 || true)
  if [ -z "$peer_pkg" ]; then echo "scite on PATH ($peer) is not from a system package: not run" >&2; exit 1; fi
  echo "peer: $peer from package $peer_pkg $(dpkg-query -W -f='${Version}' "$peer_pkg")"
fi
if [ "$shape" = line ]; then file=$("$here/make_corpus.sh" "$mb" line); else file=$("$here/make_corpus.sh" "$mb"); fi
name=$(basename "$file")
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb :97 -screen 0 1600x1200x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:97
sleep 1
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
now() { date +%s.%N; }

run() {  # run LABEL COMMAND...; appends "window settle peakMB" to $work/LABEL.runs
  local label=$1; shift
  local start end w child last busy settled t
  start=$(now)
  XDG_CONFIG_HOME=$work/cfg-$label HOME=$work/home-$label /usr/bin/time -f '%M %U %S' -o "$work/$label.rss" "$@" >/dev/null 2>&1 &
  local pid=$!
  w=""
  while [ -z "$w" ] && awk -v a="$start" -v b="$(now)" 'BEGIN{exit !(b-a < 60)}'; do
    w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$w" ] || sleep 0.025
  done
  end=$(now)
  if [ -z "$w" ]; then
    echo "$label: no window within 60 s; run left out"
    pkill -P $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    return
  fi
  child=$(pgrep -P $pid | head -1 || true)
  # How long the main thread had waited for a CPU until the window showed: on a busy machine
  # the time to the window is its CPU time plus this wait.
  local waited; waited=$(awk '{printf "%.2f", $2 / 1e9}' "/proc/$child/schedstat" 2>/dev/null || echo -1)
  # Settled: no CPU time used for 0.5 s; the time is that of the last use seen.
  last=$(ticks "$child"); settled=$end; busy=0
  for _ in $(seq 1200); do
    sleep 0.05
    t=$(ticks "$child")
    if [ "$t" != "$last" ]; then last=$t; settled=$(now); busy=0; else busy=$((busy + 1)); fi
    [ $busy -ge 10 ] && break
  done
  kill "$child" 2>/dev/null || true
  wait $pid 2>/dev/null || true
  local rss cpu; read -r rss u s < <(tail -1 "$work/$label.rss"); rss=$((rss / 1024)); cpu=$(awk -v u="$u" -v s="$s" 'BEGIN{print u+s}')
  awk -v a="$start" -v b="$end" -v c="$settled" -v m="$rss" -v l="$label" -v p="$cpu" \
    -v q="$waited" 'BEGIN{printf "%-10s window %6.2f s (%5.2f s of it waiting for a CPU)   settled %6.2f s   peak %5d MiB   cpu %5.2f s\n", l, b-a, q, c-a, m, p}'
  awk -v a="$start" -v b="$end" -v c="$settled" -v m="$rss" -v p="$cpu" 'BEGIN{print b-a, c-a, m, p}' >> "$work/$label.runs"
}

summary() {  # summary LABEL: median and min-max of each column
  sort -n -k1 "$work/$1.runs" | awk '{w[NR]=$1} END{printf "%s", w[int((NR+1)/2)] " " w[1] " " w[NR]}'
  echo -n " "
  sort -n -k2 "$work/$1.runs" | awk '{w[NR]=$2} END{printf "%s", w[int((NR+1)/2)] " " w[1] " " w[NR]}'
  echo -n " "
  sort -n -k3 "$work/$1.runs" | awk '{w[NR]=$3} END{printf "%s", w[int((NR+1)/2)] " " w[1] " " w[NR]}'
  echo -n " "
  sort -n -k4 "$work/$1.runs" | awk '{w[NR]=$4} END{print w[int((NR+1)/2)], w[1], w[NR]}'
}

mkdir -p "$work"/home-quillmark "$work"/home-scite
echo "opening $file ($mb MB), $runs runs each, turn about; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
  run quillmark "$quillmark" "$file"
  [ $solo = 1 ] || run scite "$peer" "$file"
done
if [ $solo = 1 ]; then
  echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  read -r qw qw0 qw1 qs qs0 qs1 qm qm0 qm1 qc qc0 qc1 <<< "$(summary quillmark)"
  printf 'quillmark  window median %5.2f s (%5.2f-%5.2f)  settled %5.2f s (%5.2f-%5.2f)  peak %4d MiB (%d-%d)  cpu %5.2f s (%5.2f-%5.2f)\n' \
    "$qw" "$qw0" "$qw1" "$qs" "$qs0" "$qs1" "$qm" "$qm0" "$qm1" "$qc" "$qc0" "$qc1"
  exit 0
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r qw qw0 qw1 qs qs0 qs1 qm qm0 qm1 qc qc0 qc1 <<< "$(summary quillmark)"
read -r sw sw0 sw1 ss ss0 ss1 sm sm0 sm1 sc sc0 sc1 <<< "$(summary scite)"
printf '%-10s window median %5.2f s (%5.2f-%5.2f)  settled %5.2f s (%5.2f-%5.2f)  peak %4d MiB (%d-%d)  cpu %5.2f s (%5.2f-%5.2f)\n' \
  quillmark "$qw" "$qw0" "$qw1" "$qs" "$qs0" "$qs1" "$qm" "$qm0" "$qm1" "$qc" "$qc0" "$qc1" \
  scite "$sw" "$sw0" "$sw1" "$ss" "$ss0" "$ss1" "$sm" "$sm0" "$sm1" "$sc" "$sc0" "$sc1"
awk -v a="$qw" -v b="$sw" -v c="$qs" -v d="$ss" -v e="$qm" -v f="$sm" -v g="$qc" -v h="$sc" \
  'BEGIN{printf "ratio quillmark/scite (medians): window %.2fx  settled %.2fx  peak memory %.2fx  cpu %.2fx\n", a/b, c/d, e/f, g/h}'
