#!/usr/bin/env bash
# Drives the real program in a virtual X display the way a user does: command line,
# keys, the menu, files on disk and the settings file. Usage: e2e_test.sh QUILLMARK
set -uo pipefail
program=$1
tmp=$(mktemp -d)
trap 'pkill -P $$ 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg
log=$tmp/program-stderr.log  # shown when a check fails

source "$(dirname "$0")/e2e_lib.sh"

file_menu_quit() {  # opens "Datei" with the mouse and picks its last item with the keys
    xdotool mousemove --window "$1" 15 8 click 1
    sleep 0.5
    xdotool key Up Return
}

content() { od -An -c "$1"; }
expect_bytes() { check "$1" "$(printf "$2" | od -An -c)" "$(content "$3")"; }

# 1. A file named on the command line: caption, typing, Ctrl+S, quitting from the menu.
printf 'line one\nline two\n' > "$tmp/a.txt"
"$program" "$tmp/a.txt" 2>>"$log" &
pid=$!
w=$(wait_window '^a.txt - Quillmark$')
check "window caption shows the file" "a.txt - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
xdotool windowfocus --sync "$w"
xdotool type --delay 30 'new '
xdotool key ctrl+s
wait_file "$tmp/a.txt" $'new line one\nline two\n'
expect_bytes "Ctrl+S saves with the file's own line ends" 'new line one\nline two\n' "$tmp/a.txt"
check "LastWorkDir is stored" "1" "$(grep -c "^\"LastWorkDir\"=\"$tmp\"$" "$tmp/cfg/Quillmark/registry.reg")"
file_menu_quit "$w"
wait_exit $pid
check "quitting an unchanged document asks nothing" "gone" "$(kill -0 $pid 2>/dev/null && echo running || echo gone)"

# 2. A file that does not exist yet: one error box, then an editor under that name.
"$program" "$tmp/new.txt" 2>>"$log" &
pid=$!
sleep 1.5
box=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
check "an error box comes first" "yes" "$([ -n "$box" ] && echo yes || echo no)"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
w=$(wait_window '^new.txt - Quillmark$')
check "the caption already shows the new name" "new.txt - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
check "nothing is created before saving" "absent" "$([ -e "$tmp/new.txt" ] && echo present || echo absent)"
xdotool windowfocus --sync "$w"
xdotool type --delay 30 'x'
xdotool key ctrl+s
wait_file "$tmp/new.txt" $'x\n'
expect_bytes "Save creates the file" 'x\n' "$tmp/new.txt"

# 3. Quitting with changes: Escape cancels, Return saves and quits.
xdotool type --delay 30 'y'
file_menu_quit "$w"
sleep 1
xdotool key Escape
sleep 0.5
check "Cancel keeps the program running" "running" "$(kill -0 $pid 2>/dev/null && echo running || echo gone)"
file_menu_quit "$w"
sleep 1
xdotool key Return
wait_exit $pid
check "Yes saves, then the program ends" "gone" "$(kill -0 $pid 2>/dev/null && echo running || echo gone)"
expect_bytes "the saved text holds the last keystroke" 'xy\n' "$tmp/new.txt"

# 4. A damaged settings file is kept aside and the program still starts.
echo "garbage" > "$tmp/cfg/Quillmark/registry.reg"
"$program" 2>>"$log" &
pid=$!
sleep 1.5
box=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
w=$(wait_window '^Unbekannt - Quillmark$')
check "starts unnamed after a damaged settings file" "Unbekannt - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
check "the damaged file is kept" "garbage" "$(cat "$tmp"/cfg/Quillmark/registry.reg.corrupt-* 2>/dev/null)"
kill $pid

# 5. Two instances at once share the settings: both files end up in the recent list.
rm -f "$tmp"/cfg/Quillmark/registry.reg*
printf 'one\n' > "$tmp/one.txt"
printf 'two\n' > "$tmp/two.txt"
"$program" "$tmp/one.txt" 2>>"$log" &
pid1=$!
"$program" "$tmp/two.txt" 2>>"$log" &
pid2=$!
w1=$(wait_window '^one.txt - Quillmark$')
w2=$(wait_window '^two.txt - Quillmark$')
file_menu_quit "$w1"
wait_exit $pid1
file_menu_quit "$w2"
wait_exit $pid2
recent=$(grep -c -E "^\"OpenFile[12]\"=\"$tmp/(one|two).txt\"$" "$tmp/cfg/Quillmark/registry.reg")
check "both instances' files are in the recent list" "2" "$recent"
check "the settings file has no leftovers" "registry.reg registry.reg.lock" "$(ls "$tmp/cfg/Quillmark" | tr '\n' ' ' | sed 's/ $//')"

# 6. A FIFO on the command line: an error box at once (no writer ever comes), then the window.
mkfifo "$tmp/pipe.c"
"$program" "$tmp/pipe.c" 2>>"$log" &
pid=$!
box=""
for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
done
check "a FIFO gives an error box instead of a hang" "yes" "$([ -n "$box" ] && echo yes || echo no)"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
w=$(wait_window '^pipe.c - Quillmark$')
check "then the window" "pipe.c - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
kill $pid; wait_exit $pid

# 7. A Latin-1 file name: opened, shown readably, saved to the same bytes, nothing else made.
mkdir "$tmp/latin1"
latin1="$tmp/latin1/caf"$'\xe9'".c"
printf 'int x;\n' > "$latin1"
"$program" "$latin1" 2>>"$log" &
pid=$!
w=$(wait_window '^caf.*\.c - Quillmark$')
check "the name shows readably" "café.c - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
xdotool windowfocus --sync "$w"
xdotool type --delay 30 'y'
xdotool key ctrl+s
wait_file "$latin1" $'yint x;\n'
expect_bytes "Ctrl+S writes the file named" 'yint x;\n' "$latin1"
check "no second file" "1" "$(ls -A "$tmp/latin1" | wc -l)"

# 8. Changed outside: Return at the overwrite question keeps the other program's text.
xdotool type --delay 30 'z'
printf 'theirs\n' > "$latin1"
xdotool key ctrl+s
box=""
for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -v "^$w$" | head -1)
    [ -n "$box" ] && break
    sleep 0.1
done
check "the overwrite question comes" "yes" "$([ -n "$box" ] && echo yes || echo no)"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 300); do
    xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -qv "^$w$" || break
    sleep 0.1
done
expect_bytes "Return answers No" 'theirs\n' "$latin1"
kill $pid

# 9. After "--" a name that begins with "-" is a file, here one in the working folder.
printf 'dash\n' > "$tmp/-x"
(cd "$tmp" && exec "$program" -- -x 2>>"$log") &
pid=$!
w=$(wait_window '^-x - Quillmark$')
check "the file named -x opens" "-x - Quillmark" "$(xdotool getwindowname "$w" 2>/dev/null)"
kill $pid

finish
