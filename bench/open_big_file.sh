#!/usr/bin/env bash
# Whole-process time to a shown window with the file's name in its title, and peak
# memory, for Quillmark and two other editors opening the same 100 MB file under Xvfb.
# Usage: bench/open_big_file.sh [path/to/quillmark] [MB]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quillmark=${1:-$here/../build/quillmark}
mb=${2:-100}
need=(xvfb xdotool scite geany time)
missing=()
for p in "${need[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
file=$("$here/make_corpus.sh" "$mb")
name=$(basename "$file")
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb :97 -screen 0 1600x1200x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:97
sleep 1

run() {  # run LABEL COMMAND...
  local label=$1; shift
  local start end w
  start=$(date +%s.%N)
  XDG_CONFIG_HOME=$work/cfg-$label HOME=$work/home-$label /usr/bin/time -f '%M' -o "$work/$label.rss" "$@" >/dev/null 2>&1 &
  local pid=$!
  w=""
  for _ in $(seq 1200); do
    w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.05
  done
  end=$(date +%s.%N)
  sleep 2  # let it settle so that the peak includes the first screen
  pkill -P $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  printf '%-10s %6.2f s to window   peak %6d MB\n' "$label" "$(awk -v a="$start" -v b="$end" 'BEGIN{print b-a}')" "$(( $(tail -1 "$work/$label.rss") / 1024 ))"
}

mkdir -p "$work"/home-{quillmark,scite,geany}
echo "opening $file ($mb MB)"
for i in 1 2; do
  run quillmark "$quillmark" "$file"
  run scite scite "$file"
  run geany geany -c "$work/geany-cfg" -i "$file"
done
