#!/usr/bin/env bash
# The real program's start-up from its command line: Qt's own options, file names after "--", empty names.
# Usage: startup_test.sh QUILLMARK
set -uo pipefail
program=$(realpath "$1")
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../support/checks.sh"

# A home of its own, so no setting or record of the user's is touched.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_STATE_HOME=$tmp/home/.local/state
export XDG_DATA_HOME=$tmp/home/.local/share XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$tmp/work"
cd "$tmp/work" || exit 1

# Whether the process has its end-signal handler: it got past the
# application object and is running (SIGTERM is bit 15 of SigCgt).
handles_term() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# Starts the program with the arguments given, waits until it runs or ends,
# then ends it as logout would. Prints "running" or "ended STATUS: ERR", and
# after the end request the status it ended with.
start_and_end() {
    "$program" "$@" 2>"$tmp/err" &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 600); do
        handles_term "$pid" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! handles_term "$pid"; then
        wait "$pid"
        echo "ended $?: $(head -n1 "$tmp/err")"
        return
    fi
    kill -TERM "$pid"
    wait "$pid"
    echo "running, then $?"
}

# After "--" Qt's option names are file names (Qt once aborted on them).
touch -- -platform nonesuch
check "-- -platform nonesuch opens files" "running, then 0" \
    "$(QT_QPA_PLATFORM=offscreen start_and_end -- -platform nonesuch)"
check "-- -platformpluginpath DIR x opens files" "running, then 0" \
    "$(QT_QPA_PLATFORM=offscreen start_and_end -- -platformpluginpath "$tmp/work" x)"

# Before "--" they are Qt's: without a display, -platform offscreen is what lets it start.
check "-platform offscreen reaches Qt" "running, then 0" \
    "$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY bash -c "$(declare -f handles_term start_and_end); \
       program='$program' tmp='$tmp' pids=(); start_and_end -platform offscreen nonesuch")"

# An empty name is refused on standard error, in the desktop's language.
out=$(LANG=C LC_ALL=C QT_QPA_PLATFORM=offscreen timeout 60 "$program" "" 2>&1)
check "an empty file name is refused" "2: quillmark: empty file name: an empty argument names no file" "$?: $out"
out=$(LANG=C LC_ALL=C QT_QPA_PLATFORM=offscreen timeout 60 "$program" a.txt "" 2>&1)
check "an empty further file name is refused" "2: quillmark: empty file name: an empty argument names no file" \
    "$?: $out"

summary
