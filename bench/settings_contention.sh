#!/usr/bin/env bash
# Settings writes under contention: 8 processes x 200 writes into one settings file,
# on an idle machine and beside two busy loops; prints the time, the failed writes
# and whether every value arrived.
# Usage: bench/settings_contention.sh [build-dir] [processes] [writes]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=${1:-$here/../build}
procs=${2:-8}
writes=${3:-200}
writer="$build/bench/settings_writer"
dir=$(mktemp -d)
busy=()
cleanup() {
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

round() {
  local label=$1 file="$dir/$1/registry.reg" s e failed=0 pids=() out
  mkdir -p "$dir/$1"
  s=$(date +%s%N)
  for ((w = 0; w < procs; w++)); do
    "$writer" "$file" "$w" "$writes" > "$dir/$1/out.$w" & pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || true; done
  e=$(date +%s%N)
  for ((w = 0; w < procs; w++)); do failed=$((failed + $(cat "$dir/$1/out.$w"))); done
  out=$(grep -c '^"w[0-9]*_[0-9]*"=dword:' "$file" || true)
  printf '%-10s %d x %d writes: %6d ms, %d failed, %d of %d values in the file\n' \
    "$label" "$procs" "$writes" $(( (e - s) / 1000000 )) "$failed" "$out" $((procs * writes))
}

round idle
for i in 1 2; do
  sh -c 'while :; do :; done' & busy+=($!)
done
round busy
