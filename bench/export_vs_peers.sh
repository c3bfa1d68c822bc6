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
# (pygmentize one, it is far behind). Each run is timed from its own start to
# its exit, with its output file removed beforehand, so that neither a helper
# process nor freeing the last run's output counts (for a 0.1 s run either is
# several percent). Peak memory comes from one more run under GNU time (the
# only run for pygmentize), since a spawning helper's own memory would count.
runs=${RUNS:-3}

run_once() {  # run_once OUT ERR COMMAND...  -> "seconds status"
  python3 - "$@" <<'PY'
import os, sys, time
out, err, cmd = sys.argv[1], sys.argv[2], sys.argv[3:]
if os.path.exists(out):
    os.unlink(out)
fo = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
fe = os.open(err, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
actions = [(os.POSIX_SPAWN_DUP2, fo, 1), (os.POSIX_SPAWN_DUP2, fe, 2)]
t0 = time.perf_counter()
pid = os.posix_spawnp(cmd[0], cmd, os.environ, file_actions=actions)
_, status = os.waitpid(pid, 0)
t1 = time.perf_counter()
print(f"{t1 - t0:.4f} {os.waitstatus_to_exitcode(status)}")
PY
}

measure() {  # measure LABEL FILE RUNS -- COMMAND...  (sets $secs)
  local label=$1 file=$2 n=$3; shift 4
  local mb; mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN{printf "%.1f", b/1048576}')
  local best="" t status
  for ((i = 0; i < n; i++)); do
    if [ "$n" -eq 1 ]; then
      read -r t status < <(run_once "$work/out" "$work/err" /usr/bin/time -f %M -o "$work/peak" "$@")
    else
      read -r t status < <(run_once "$work/out" "$work/err" "$@")
    fi
    if [ "$status" -ne 0 ]; then
      echo "$label: failed: $(head -c 300 "$work/err")" >&2
      return 1
    fi
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$t; fi
  done
  [ "$n" -eq 1 ] || /usr/bin/time -f %M -o "$work/peak" "$@" > "$work/out" 2>/dev/null
  local peak; peak=$(tail -1 "$work/peak")
  secs=$(awk -v s="$best" 'BEGIN{printf "%.3f", s}')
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
