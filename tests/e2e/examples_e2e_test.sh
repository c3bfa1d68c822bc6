#!/usr/bin/env bash
# The shipped examples in the real window: each example plug-in registered on its own, its
# buttons clicked and the inserted text saved; the example run settings running a Perl script
# and a shell script with their output in the pane.
# Usage: examples_e2e_test.sh QUILLMARK (under xvfb-run, as e2e_test.sh)
set -uo pipefail
tmp=$(mktemp -d)
trap 'pkill -P $$ 2>/dev/null; rm -rf "$tmp"' EXIT
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
# A copy in a folder of its own: execute.ini and sourcetmp.html live beside it.
mkdir -p "$tmp/bin" "$tmp/work"
cp "$1" "$tmp/bin/quillmark"
program=$tmp/bin/quillmark
export XDG_CONFIG_HOME=$tmp/cfg XDG_CACHE_HOME=$tmp/cache
log=$tmp/program-stderr.log

source "$(dirname "$0")/e2e_lib.sh"

# No window manager: the window's origin is its client area; the plug-in buttons sit in a row
# under the menu bar and the tab bar.
button_y=59

register() {  # register PLUGIN-FILE: the only plug-in in a fresh settings file
    rm -rf "$tmp/cfg"
    mkdir -p "$tmp/cfg/Quillmark"
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillmark\\plugins]\n"Plugin0"="%s"\n' \
        "$1" > "$tmp/cfg/Quillmark/registry.reg"
}

# click_buttons PLUGIN NAME EXPECTED X...: clicks the buttons at X in an empty UTF-8 document, saves it
click_buttons() {
    local plugin=$1 name=$2 expected=$3
    shift 3
    register "$examples/plugins/$plugin"
    local doc=$tmp/work/$name
    : > "$doc"
    "$program" "$doc" 2>>"$log" &
    local pid=$!
    local w
    w=$(wait_window "^$name - Quillmark$") || { check "$plugin: the window shows" yes no; return; }
    xdotool windowfocus --sync "$w"
    sleep 0.5
    for x in "$@"; do
        xdotool mousemove --window "$w" "$x" "$button_y" click 1
        sleep 0.3
    done
    xdotool key ctrl+s
    wait_file "$doc" "$expected"
    check "$plugin: its buttons insert their snippets" "$(printf '%s' "$expected" | od -An -c)" "$(od -An -c "$doc")"
    kill "$pid" 2>/dev/null
    wait_exit "$pid"
}

# The first button of each file; for PHP also its last, whose euro sign is one byte in the file.
click_buttons html-tags.ini tags.txt $'<p></p>\n' 15
click_buttons php-snippets.ini page.txt $'<?php\n\n?>printf("%.2f \u20ac", $betrag);\n' 15 211
click_buttons c-snippets.ini main.txt \
    $'#include <stdio.h>\n\nint main(int argc, char *argv[])\n{\n    return 0;\n}\n' 15

# The run settings: a Perl script and a shell script (the batch highlighter runs them with sh).
rm -rf "$tmp/cfg"
cp "$examples/execute/execute.ini" "$tmp/bin/execute.ini"
run_script() {  # run_script NAME CONTENT EXPECTED-OUTPUT-LINE
    local script=$tmp/work/$1
    printf '%s\n' "$2" > "$script"
    rm -f "$tmp/bin/sourcetmp.html"
    "$program" "$script" 2>>"$log" &
    local pid=$!
    local w
    w=$(wait_window "^$1 - Quillmark$") || { check "$1: the window shows" yes no; return; }
    xdotool windowfocus --sync "$w"
    xdotool key ctrl+F9
    # The pane's context menu writes what it shows to sourcetmp.html: try until the run's line is there.
    eval "$(xdotool getwindowgeometry --shell "$w")"
    for _ in $(seq 20); do
        xdotool mousemove --window "$w" 200 $((HEIGHT - 60)) click 3
        sleep 0.4
        xdotool key Down Return
        local shown
        shown=$(wait_window '^sourcetmp.html - Quillmark$')
        [ -n "$shown" ] && xdotool windowclose "$shown" 2>/dev/null
        grep -q "$3" "$tmp/bin/sourcetmp.html" 2>/dev/null && break
        sleep 0.3
    done
    check "$1: its output is in the pane" "$3<br>" "$(grep -o "$3<br>" "$tmp/bin/sourcetmp.html" 2>/dev/null)"
    kill "$pid" 2>/dev/null
    wait_exit "$pid"
}
run_script hello.pl 'print "perl says hello\n";' 'perl says hello'
run_script hello.bat 'echo "shell says $((6 * 7))"' 'shell says 42'

finish
