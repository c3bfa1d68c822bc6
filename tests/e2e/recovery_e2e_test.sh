#!/usr/bin/env bash
# Unsaved typing survives kill -9 and SIGTERM: the real program types into a saved Windows-1252 file and a
# new document, is ended, started again, and the offered text saves to exactly the bytes typed.
# Usage: recovery_e2e_test.sh QUILLMARK
set -uo pipefail
program=$1
tmp=$(mktemp -d)
# Instances started for a recovered text are detached: they are found by their windows on this display.
program_pids() {
    local w
    for w in $(xdotool search --name 'Quillmark' 2>/dev/null); do xdotool getwindowpid "$w" 2>/dev/null; done | sort -u
}
end_all() {  # end_all SIGNAL: every instance on this display, and wait until they are gone
    local p pids
    pids=$( (pgrep -P $$; program_pids) | sort -u)
    for p in $pids; do kill "-$1" "$p" 2>/dev/null; done
    for p in $pids; do wait_exit "$p"; done
}
trap 'end_all KILL; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
export XDG_STATE_HOME=$tmp/state
records=$tmp/state/Quillmark/recovery
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"

content() { od -An -c "$1"; }
expect_bytes() { check "$1" "$(printf "$2" | od -An -c)" "$(content "$3")"; }
record_count() { find "$records" -maxdepth 1 -name '*.qmr' 2>/dev/null | wc -l; }
wait_records() {  # wait_records N: until N records are on disk
    for _ in $(seq 300); do
        [ "$(record_count)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
boxes() {  # the open message boxes: their title is the program's name (no document's caption)
    local w
    for w in $(xdotool search --onlyvisible --name Quillmark 2>/dev/null); do
        [[ "$(xdotool getwindowname "$w" 2>/dev/null)" =~ ^Quillmark( |$) ]] && echo "$w"
    done
}
accept_box() {  # the next question box: Return answers its default, Yes
    local box=
    for _ in $(seq 300); do
        box=$(boxes | head -1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || return 1
    xdotool windowfocus --sync "$box" 2>/dev/null
    # Not "key --window": the box closes on the press, and xdotool would then fail before the release.
    xdotool key Return
    for _ in $(seq 300); do
        boxes | grep -qx "$box" || return 0
        sleep 0.1
    done
}
save_new_as() {  # save_new_as WINDOW PATH: Ctrl+S on a new document, the path typed into the file dialog
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+s
    local dialog
    dialog=$(wait_window 'Speichern|Save')
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
}

original=$'caf\xe9\r\nline two\r\n'   # Windows-1252: not valid UTF-8
printf '%s' "$original" > "$tmp/a.txt"

# 1. kill -9 one second and a half after typing, in two instances.
"$program" "$tmp/a.txt" 2>>"$log" &
pid1=$!
w1=$(wait_window '^a.txt - Quillmark$')
xdotool windowfocus --sync "$w1"
xdotool type --delay 30 'Grüße € '
"$program" 2>>"$log" &
pid2=$!
w2=$(wait_window '^Unbekannt - Quillmark$')
xdotool windowfocus --sync "$w2"
xdotool type --delay 30 'neu äö'
sleep 1.5  # the promise under test: at most one second of typing is lost
kill -9 "$pid1" "$pid2"
wait "$pid1" "$pid2" 2>/dev/null
check "a record per document with unsaved typing" "2" "$(record_count)"
check "the folder is private" "700" "$(stat -c %a "$records")"
check "records are private" "600 600" "$(stat -c %a "$records"/*.qmr | tr '\n' ' ' | sed 's/ $//')"

"$program" 2>>"$log" &
pid3=$!
accept_box   # the newest first: the new document, into this window
accept_box   # the file: into an instance of its own
wa=$(wait_window '^a.txt - Quillmark$')
check "the file is untouched until saved" "$(printf '%s' "$original" | od -An -c)" "$(content "$tmp/a.txt")"
xdotool windowfocus --sync "$wa"
xdotool key ctrl+s
wait_file "$tmp/a.txt" $'Gr\xfc\xdfe \x80 caf\xe9\r\nline two\r\n'
expect_bytes "kill -9: the typed text saves in the file's code page" 'Gr\374\337e \200 caf\351\r\nline two\r\n' "$tmp/a.txt"
wn=$(wait_window '^Unbekannt - Quillmark$')
save_new_as "$wn" "$tmp/new.txt"
wait_file "$tmp/new.txt" $'neu \xc3\xa4\xc3\xb6\n'
expect_bytes "kill -9: the new document's text saves as UTF-8" 'neu \303\244\303\266\n' "$tmp/new.txt"
wait_records 0
check "saving removes the records" "0" "$(record_count)"
end_all TERM

# 2. SIGTERM: nothing asked, recovery data, placement and recent files written.
export XDG_CONFIG_HOME=$tmp/cfg2
printf '%s' "$original" > "$tmp/a.txt"
"$program" "$tmp/a.txt" 2>>"$log" &
pid=$!
w=$(wait_window '^a.txt - Quillmark$')
eval "$(xdotool getwindowgeometry --shell "$w")"   # X, Y, WIDTH, HEIGHT as the window stands
xdotool windowfocus --sync "$w"
xdotool type --delay 30 'Grüße € '
sleep 1.5
kill -TERM "$pid"
wait_exit "$pid"
wait "$pid"
check "SIGTERM ends the program without asking" "0" "$?"
reg=$tmp/cfg2/Quillmark/registry.reg
stored() { grep "^\"$1\"=dword:" "$reg" | tr -d '\r' | sed 's/.*dword://'; }
check "SIGTERM writes the placement" "$(printf '%08x %08x %08x %08x' "$X" "$Y" "$WIDTH" "$HEIGHT")" \
    "$(stored Window_Left) $(stored Window_Top) $(stored Window_Width) $(stored Window_Height)"
check "the recent files are written" "\"OpenFile1\"=\"$tmp/a.txt\"" "$(grep '^"OpenFile1"' "$reg" | tr -d '\r')"
check "SIGTERM keeps the record" "1" "$(record_count)"

"$program" "$tmp/a.txt" 2>>"$log" &
pid=$!
accept_box   # the file named on the command line
w=$(wait_window '^a.txt - Quillmark$')
check "the file is untouched until saved" "$(printf '%s' "$original" | od -An -c)" "$(content "$tmp/a.txt")"
xdotool windowfocus --sync "$w"
xdotool key ctrl+s
wait_file "$tmp/a.txt" $'Gr\xfc\xdfe \x80 caf\xe9\r\nline two\r\n'
expect_bytes "SIGTERM: the typed text saves in the file's code page" 'Gr\374\337e \200 caf\351\r\nline two\r\n' "$tmp/a.txt"
wait_records 0
check "saving removes the record" "0" "$(record_count)"
kill -TERM "$pid"
wait_exit "$pid"

finish
