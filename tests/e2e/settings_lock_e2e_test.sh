#!/usr/bin/env bash
# A settings lock held by another process (flock(1), as a stuck instance would): the real program
# goes on after a bounded wait with a box that says so and its window, and once the lock is free
# it saves settings again.
# Usage: settings_lock_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
set -uo pipefail
program=$1
tmp=$(mktemp -d)
pid=
holder=
stop_holder() {  # the flock process alone holds the lock (-o): ending it frees the lock
    [ -n "$holder" ] || return 0
    local sleeper
    sleeper=$(pgrep -P "$holder" || true)
    kill "$holder" 2>/dev/null
    [ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
}
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_holder; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"

settings=$tmp/cfg/Quillmark/registry.reg
mkdir -p "$tmp/cfg/Quillmark"
flock -o -x "$settings.lock" sleep 600 &
holder=$!
for _ in $(seq 300); do flock -n -x "$settings.lock" true || break; sleep 0.1; done
check "the other process holds the lock" "1" "$(flock -n -x "$settings.lock" true; echo $?)"

"$program" 2>>"$log" &
pid=$!
# The first setting written waits its bounded time, then a box says so before the window
# shows; answered, the window shows, the lock still held.
box=$(wait_window "^Quillmark$")
check "a box says the settings are locked" "yes" "$([ -n "$box" ] && echo yes || echo no)"
[ -n "$box" ] && { xdotool windowfocus --sync "$box"; xdotool key Return; }
w=$(wait_window " - Quillmark$")
check "the window shows although the lock is held" "yes" "$([ -n "$w" ] && echo yes || echo no)"
sleep 1
check "no second box" "1" "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"

# Logout while that box is still open, before the program's event loop has run: it ends.
"$program" 2>>"$log" &
early=$!
box=$(wait_window "^Quillmark$")
kill -TERM "$early"
wait_exit "$early"
check "SIGTERM during the start-up box ends the program" "no" "$(kill -0 "$early" 2>/dev/null && echo yes || echo no)"
kill -9 "$early" 2>/dev/null

# Once the lock is free, settings are written again: the window's place at its close.
stop_holder
xdotool windowfocus --sync "$w"
xdotool key alt+d; sleep 0.5; xdotool key Up Return  # File > Exit, the menu's last item
wait_exit "$pid"
check "the program ended" "no" "$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
pid=
check "the settings were saved at the close" "1" "$(grep -c '^"Window_Width"=' "$settings" 2>/dev/null)"

finish
