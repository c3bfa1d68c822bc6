#!/usr/bin/env bash
# The replace confirmation, framed by a real window manager, never covers the found line: prompts
# at the top, middle and bottom of the view, with the window in the middle of the screen and
# pushed past the screen's bottom, top and right edge.
# Usage: confirm_place_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
#
# Where the found line is, is read from the screen itself: a screenshot (xwd) of the main
# window's client area, leaving out the confirmation's frame, is searched for rows holding the
# selection's blue; those rows are the found line (only the found text is selected, and a plain
# text file is not coloured by a highlighter). This needs neither the editor's line height nor
# its place inside the window, and a box covering the whole match hides the blue, which fails
# too. The box's frame is its client rectangle (xwininfo) grown by the frame the window manager
# reports (_NET_FRAME_EXTENTS). Each prompt is waited for until the blue has moved to a new
# place: the editor has painted the new match while the box is up.
set -uo pipefail
program=$1
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"
need_tools openbox xwd xwininfo xprop python3
start_openbox || { check "openbox runs" yes no; finish; exit; }

client_rect() {  # client_rect WINDOW -> "X Y W H" on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

frame_rect() {  # frame_rect WINDOW -> "X Y W H" of its frame, once the window manager framed it
    local x y w h l r t b
    read -r x y w h < <(client_rect "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "${b:-}" ] || return 1
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The rows of the screen inside the client rectangle, outside the frame rectangle, that hold at
# least five strongly blue pixels: "TOP BOTTOM" (bottom just outside), or nothing.
selection_rows() {  # selection_rows CLIENT-RECT FRAME-RECT
    xwd -root -silent | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
h = struct.unpack(">25I", d[:100])
size, width, height, order, step, line, ncolors = h[0], h[4], h[5], "little" if h[7] == 0 else "big", h[11] // 8, h[12], h[19]
def shift(mask): return (mask & -mask).bit_length() - 1
masks = [(m, shift(m)) for m in h[14:17]]
pixels = size + 12 * ncolors
cx, cy, cw, ch, fx, fy, fw, fh = map(int, sys.argv[1:])
rows = []
for y in range(max(cy, 0), min(cy + ch, height)):
    row = d[pixels + y * line: pixels + (y + 1) * line]
    n = 0
    for x in range(max(cx, 0), min(cx + cw, width)):
        if fy <= y < fy + fh and fx <= x < fx + fw: continue
        v = int.from_bytes(row[step * x: step * x + step], order)
        r, g, b = ((v & m) >> s for m, s in masks)
        if b >= 150 and b - r >= 100: n += 1
    if n >= 5: rows.append(y)
if rows: print(rows[0], rows[-1] + 1)
' $1 $2
}

last_rows=""
prompt=""
# answer KEY: the key, once the prompt has the keyboard focus. The prompt asks for it as it
# shows; a window manager starved of time may still not have given it, and a key sent to the main
# window would stall the run, so the script gives it then (placement is what is tested here).
answer() {
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" == "$prompt" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow 2>/dev/null)" == "$prompt" ] || xdotool windowactivate --sync "$prompt" 2>/dev/null
    xdotool key "$1"
}

# check_prompt NAME MAIN: waits for the prompt's match to be painted, then the confirmation's
# frame must lie wholly on the 1280 x 1024 screen and off the match's rows. Each prompt shows
# the confirmation in a new X window.
check_prompt() {
    local name=$1 main=$2 confirm frame="" rows=""
    local until=$((SECONDS + 15)) x y w h
    while [ "$SECONDS" -lt "$until" ]; do
        # The matches lie in the first 300 pixels of the lines: only they are searched, for speed.
        read -r x y w h < <(client_rect "$main")
        confirm=$(xdotool search --onlyvisible --name "^Ersetzen bestätigen" 2>/dev/null | head -1)
        [ -n "$confirm" ] && frame=$(frame_rect "$confirm" 2>/dev/null) && rows=$(selection_rows "$x $y 300 $h" "$frame")
        [ -n "$rows" ] && [ "$rows" != "$last_rows" ] && break
        sleep 0.1
    done
    if [ -z "$rows" ] || [ "$rows" == "$last_rows" ]; then
        check "$name: the match is visible" "visible" "hidden (frame ${frame:-unknown})"
        return
    fi
    last_rows=$rows
    prompt=$confirm
    local fx fy fw fh top bottom
    read -r fx fy fw fh <<< "$frame"
    read -r top bottom <<< "$rows"
    check "$name: frame $frame off the match's rows $rows" "off" \
        "$([ $((fy + fh)) -le "$top" ] || [ "$fy" -ge "$bottom" ] && echo off || echo over)"
    check "$name: frame $frame on the screen" "on" \
        "$([ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 1024 ] && echo on || echo off)"
}

# One run: a file with "uint32_t" on the given lines, its window moved (windowmove places the
# frame; "-" leaves it where openbox put it, the middle of the screen), one replace from the top
# with a prompt per line, each answered No, the last cancelled.
run_case() {  # run_case LABEL "X Y"|- LINE...
    local label=$1 place=$2
    shift 2
    local f=$tmp/types.txt
    for i in $(seq 400); do
        if [[ " $* " == *" $i "* ]]; then echo "line $i uint32_t x;"; else echo "line $i"; fi
    done > "$f"
    "$program" "$f" 2>>"$log" &
    local pid=$!
    pids+=("$pid")
    local w
    w=$(wait_window "^types.txt - ") || { check "$label: the window opens" yes no; return; }
    # shellcheck disable=SC2086
    [ "$place" == - ] || xdotool windowmove --sync "$w" $place
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key ctrl+h
    wait_window "^Text ersetzen" >/dev/null || { check "$label: the replace dialog opens" yes no; return; }
    xdotool type --delay 30 'uint32_t'
    xdotool key Tab
    xdotool type --delay 30 'u32'
    xdotool key Return
    wait_window "^Ersetzen bestätigen" >/dev/null || { check "$label: the confirmation opens" yes no; return; }
    last_rows=""
    local n=$#
    for line in "$@"; do
        check_prompt "$label, line $line" "$w"
        n=$((n - 1))
        if [ "$n" -eq 0 ]; then answer Escape; else answer alt+n; fi
    done
    kill "$pid"
    wait_exit "$pid"
    check "$label: nothing was replaced" "$#" "$(grep -c 'uint32_t' "$f")"
}

# The view shows about 38 lines of 14 pixels, its first line 19 pixels under the client's top.
# Window where openbox puts it: lines at the top, middle and in the lower third of the view;
# line 300 is scrolled to the view's last line.
run_case "middle of the screen" - 1 15 30 300
# Client top at 600: line 24 lies in the upper two thirds, too low for the box under it.
run_case "window past the bottom" "92 580" 1 24
# Client top at -300: line 27 lies in the lower third, too high for the box above it; line 40
# is scrolled to the view's last line.
run_case "window past the top" "92 -320" 27 40
# The match's x is further right than the box can go.
run_case "window past the right" "1000 120" 1 15 30 300
finish
