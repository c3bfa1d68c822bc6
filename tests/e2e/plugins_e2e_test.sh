#!/usr/bin/env bash
# Snippet plug-ins in the real window: two hand-written plug-in files (one Windows-1252, one
# UTF-8) registered in the settings file, their buttons clicked with the mouse in a UTF-8 LF
# document and a Windows-1252 CR LF one, and the saved bytes checked.
# Usage: plugins_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
set -uo pipefail
program=$1
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"

# Where things are in the window (no window manager: the window's origin is its client area):
# the tab bar under the menu bar, the buttons of the current tab in a row below it.
tab_y=31
button_y=59
click_at() {  # click_at WINDOW X Y
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.4
}

# Written as one would in a text editor: CR LF, a "§" glyph header and an "é" in Windows-1252.
printf '[Plugin]\r\nCaption=HTML\r\n\r\n[bold]\r\nCaption=B\r\nHint=Bold\r\nText=<b>|</b>\r\nWidth=40\r\n\r\n' > "$tmp/html.ini"
printf '[cafe]\r\nCaption=caf\xe9\r\nText=caf\xe9 \xa7\r\nWidth=60\r\nGlyph=2\xa72$255,255|0,$FF|\r\n' >> "$tmp/html.ini"
# UTF-8, LF, a tab section in lower case.
printf '[plugin]\nCaption=PHP\n[echo]\nCaption=echo\nText=<?php echo "\xe2\x82\xac"; ?>\n' > "$tmp/php.ini"
mkdir -p "$tmp/cfg/Quillmark"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillmark\\plugins]\r\n"Plugin0"="%s"\r\n"Plugin1"="%s"\r\n' \
    "$tmp/html.ini" "$tmp/php.ini" > "$tmp/cfg/Quillmark/registry.reg"

run_document() {  # run_document NAME BYTES EXPECTED-SAVED-BYTES (every line ends in its break)
    local doc=$tmp/$1
    printf '%b' "$2" > "$doc"
    "$program" "$doc" 2>>"$log" &
    pid=$!
    local w
    w=$(wait_window "^$1 - Quillmark$")
    if [ -z "$w" ]; then
        check "$1: the window shows" "yes" "no"
        return
    fi
    xdotool windowfocus --sync "$w"
    sleep 0.5
    xdotool key ctrl+End
    click_at "$w" 22 "$button_y"            # "B" of the first tab
    xdotool type --delay 30 'Z'             # the editor kept the focus
    click_at "$w" 72 "$button_y"            # "café", its glyph beside the caption
    click_at "$w" 79 "$tab_y"               # the second tab, "PHP"
    click_at "$w" 22 "$button_y"            # its "echo"
    # The contents with their last line break ("$(...)" would drop it, and the wait would run out).
    local saved original
    saved=$(printf '%b.' "$3"); saved=${saved%.}
    original=$(printf '%b.' "$2"); original=${original%.}
    xdotool key ctrl+s
    wait_file "$doc" "$saved"
    check "$1: the snippets are saved in the document's code page and line breaks" \
        "$(printf '%b' "$3" | od -An -c)" "$(od -An -c "$doc")"
    xdotool key ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
    sleep 0.3
    xdotool key ctrl+s
    wait_file "$doc" "$original"
    check "$1: each click is one undo step" "$(printf '%b' "$2" | od -An -c)" "$(od -An -c "$doc")"
    kill "$pid" 2>/dev/null
    wait_exit "$pid"
    pid=
}

# UTF-8 with LF: the Windows-1252 "é" and "§" arrive as UTF-8, "|" as LF.
run_document utf8.txt 'x\n' 'x\n<b>\n</b>Zcaf\xc3\xa9 \xc2\xa7<?php echo "\xe2\x82\xac"; ?>\n'
# Windows-1252 with CR LF: the UTF-8 euro arrives as byte 80, "|" as CR LF.
run_document cp1252.txt '\xe9\r\n' '\xe9\r\n<b>\r\n</b>Zcaf\xe9 \xa7<?php echo "\x80"; ?>\r\n'

check "the settings file still registers both" "2" "$(grep -c '^"Plugin[01]"=' "$tmp/cfg/Quillmark/registry.reg")"

finish
