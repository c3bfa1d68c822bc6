#!/usr/bin/env bash
# The stored window placement stays where the user left it, under a real window manager: a second
# instance steps aside but stores no step, a maximized window stores its normal place and size, a
# folded output pane keeps the height stored for it, and a dialog's title is its own.
# Usage: window_place_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
set -uo pipefail
program=$1
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"
need_tools openbox xwininfo xprop
start_openbox || { check "openbox runs" yes no; finish; exit; }

reg=$tmp/cfg/Quillmark/registry.reg
mkdir -p "$(dirname "$reg")"
# 600 x 400 at 100, 80; the output pane opens 200 high.
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' '[HKEY_CURRENT_USER\Software\Quillmark]' \
    '"Window_Maximized"=dword:00000000' '"Window_Left"=dword:00000064' '"Window_Top"=dword:00000050' \
    '"Window_Width"=dword:00000258' '"Window_Height"=dword:00000190' '"MessageHeight"=dword:000000c8' >"$reg"

stored() {  # the placement values as stored: "MAXIMIZED LEFT TOP WIDTH HEIGHT PANEL"
    local name out=""
    for name in Window_Maximized Window_Left Window_Top Window_Width Window_Height MessageHeight; do
        out+="$((16#$(sed -n "s/^\"$name\"=dword:\([0-9a-fA-F]*\).*/\1/p" "$reg"))) "
    done
    echo "${out% }"
}

client_origin() {  # client_origin WINDOW -> "X Y" on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

maximized() {  # maximized WINDOW -> yes or no, as the window manager has it
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' && echo yes || echo no
}

start() {  # start FILE: the window id in $w, the process id in $pid
    printf 'text\n' >"$tmp/$1"
    "$program" "$tmp/$1" >/dev/null 2>>"$log" &
    pid=$!
    pids+=($pid)
    w=$(wait_window "^$1 - Quillmark$") || { check "$1: the window opens" yes no; return 1; }
}

quit() {  # quit WINDOW PID
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key ctrl+q
    wait_exit "$2" || check "the window closes" closed open
}

# 1. Alone, not moved, pane folded: what was stored comes back unchanged.
start one.txt || { finish; exit; }
quit "$w" $pid
check "a session that changed nothing stores what it found" "0 100 80 600 400 200" "$(stored)"

# 2. A second instance steps aside; whichever closes last, the stored place does not creep.
start first.txt
w1=$w pid1=$pid
start second.txt
w2=$w pid2=$pid
check "the second window stands elsewhere" "different" \
    "$([ "$(client_origin "$w1")" != "$(client_origin "$w2")" ] && echo different || echo same)"
quit "$w1" $pid1
quit "$w2" $pid2
check "the stepped window stores the place it was meant for" "0 100 80 600 400 200" "$(stored)"

# 3. Maximized with the title bar's double click: the normal place and size are stored.
start big.txt
read -r x y < <(client_origin "$w")
xdotool mousemove $((x + 100)) $((y - 8)) click --repeat 2 --delay 100 1
for _ in $(seq 100); do
    [ "$(maximized "$w")" == yes ] && break
    sleep 0.1
done
check "the window manager maximized the window" yes "$(maximized "$w")"
# The window manager sent the new state and geometry before the keys that quit.
quit "$w" $pid
check "a maximized window stores its normal placement" "1 100 80 600 400 200" "$(stored)"

# 4. It opens maximized and, closed so, keeps the normal placement; a dialog shows its own title.
start again.txt
for _ in $(seq 100); do
    [ "$(maximized "$w")" == yes ] && break
    sleep 0.1
done
check "the window opens maximized" yes "$(maximized "$w")"
xdotool windowactivate --sync "$w" 2>/dev/null
xdotool key ctrl+f
d=$(wait_window "^Text suchen")
check "the search dialog's title is its own" "Text suchen" "$(xdotool getwindowname "$d" 2>/dev/null)"
xdotool key Escape
quit "$w" $pid
check "opened maximized, it keeps the normal placement" "1 100 80 600 400 200" "$(stored)"

finish
