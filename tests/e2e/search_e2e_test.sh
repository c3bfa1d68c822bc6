#!/usr/bin/env bash
# Search, search again (F3) and replace with Yes, No and Yes to all in the real window,
# in German and in English, driven by keys in a virtual X display.
# Usage: search_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
set -uo pipefail
program=$1
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"

wait_gone() {  # wait_gone NAME-PATTERN
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# The display has no window manager: nothing gives the main window its focus
# back when a dialog closes.
refocus() {  # refocus WINDOW
    sleep 0.3
    xdotool windowfocus --sync "$1" 2>/dev/null
    sleep 0.2
}

# The edit menu: "Datei" opened with the mouse, then one menu to the right, then
# down to item N (0 Undo, 1 Redo, 2 Cut, 3 Copy, 4 Paste, 5 Delete, 6 Search, 7 Replace).
edit_menu_item() {  # edit_menu_item WINDOW N
    xdotool mousemove --window "$1" 15 8 click 1
    sleep 0.5
    xdotool key Right
    sleep 0.3
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
}

quit_window() {  # quit_window WINDOW PID
    xdotool mousemove --window "$1" 15 8 click 1
    sleep 0.5
    xdotool key Up Return
    wait_exit "$2"
}

run_language() {  # run_language CODE SEARCH-TITLE REPLACE-TITLE CONFIRM-TITLE NO-KEY ALL-KEY
    local code=$1 search_title=$2 replace_title=$3 confirm_title=$4 no_key=$5 all_key=$6
    mkdir -p "$tmp/cfg/Quillmark"
    # The language is read only from complete settings.
    {
        printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillmark]\n'
        printf '"Language"="%s"\n"print_header"=""\n"print_fooder"=""\n' "$code"
        for v in Print_Ignore_Highlighter_Colors Print_Use_Highlighter Print_Print_Linenumbers Print_Wordwrap; do
            printf '"%s"=dword:00000000\n' "$v"
        done
    } > "$tmp/cfg/Quillmark/registry.reg"
    local f=$tmp/$code.txt
    printf 'int a;\nint b;\nint c;\nint d;\nint e;\n' > "$f"
    "$program" "$f" 2>>"$log" &
    local pid=$!
    pids+=("$pid")
    local w
    w=$(wait_window "^$code.txt - ") || { check "$code: the window opens" yes no; return; }
    xdotool windowfocus --sync "$w"

    # Search from the dialog, then F3: typing replaces what is selected.
    edit_menu_item "$w" 6
    local d
    # The window system may add the program's name to a dialog's title.
    d=$(wait_window "^$search_title")
    check "$code: search dialog title" "$search_title" "$(xdotool getwindowname "$d" 2>/dev/null)"
    xdotool type --delay 30 'int'
    xdotool key Return
    wait_gone "^$search_title"
    refocus "$w"
    xdotool key F3
    sleep 0.3
    xdotool type --delay 30 'X'
    xdotool key ctrl+s
    sleep 0.5
    check "$code: F3 selects the next occurrence" $'int a;\nX b;\nint c;\nint d;\nint e;' "$(cat "$f")"

    # Replace from the top: Yes, No, Yes to all.
    edit_menu_item "$w" 7
    d=$(wait_window "^$replace_title")
    check "$code: replace dialog title" "$replace_title" "$(xdotool getwindowname "$d" 2>/dev/null)"
    xdotool key ctrl+a
    xdotool type --delay 30 'int'
    xdotool key Tab
    xdotool type --delay 30 'long'
    xdotool key Return
    local c
    c=$(wait_window "^$confirm_title")
    check "$code: confirmation title" "$confirm_title" "$(xdotool getwindowname "$c" 2>/dev/null)"
    xdotool key Return          # Yes: int a
    sleep 0.4
    xdotool key "alt+$no_key"   # No: int c
    sleep 0.4
    xdotool key "alt+$all_key"  # Yes to all: int d, int e
    wait_gone "^$confirm_title"
    check "$code: the confirmation is gone after the run" "gone" "$(xdotool search --onlyvisible --name "^$confirm_title" >/dev/null 2>&1 && echo shown || echo gone)"
    refocus "$w"
    xdotool key ctrl+s
    sleep 0.5
    check "$code: Yes, No, Yes to all" $'long a;\nX b;\nint c;\nlong d;\nlong e;' "$(cat "$f")"

    # One undo takes the whole run back.
    xdotool key ctrl+z ctrl+s
    sleep 0.5
    check "$code: one undo step" $'int a;\nX b;\nint c;\nint d;\nint e;' "$(cat "$f")"

    # Search again past the last occurrence: the not-found box.
    xdotool key ctrl+End F3
    sleep 0.8
    local boxes
    boxes=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    check "$code: not found shows a box" "yes" "$([ "$boxes" -ge 2 ] && echo yes || echo no)"
    xdotool key Return
    refocus "$w"
    quit_window "$w" "$pid"
    check "$code: the program ends" "gone" "$(kill -0 "$pid" 2>/dev/null && echo running || echo gone)"
}

run_language DE "Text suchen" "Text ersetzen" "Ersetzen bestätigen" n z
run_language US "search text" "replace text" "Confirm replace" n a

finish
