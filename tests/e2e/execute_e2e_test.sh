#!/usr/bin/env bash
# Runs scripts from the real window in a virtual X display: Ctrl+F9 with the output
# pane, show source, a detached run, the settings dialog, quitting during a run, the key after
# Extras opened on another file, deeply nested tables in the preview and the pane.
# Usage: execute_e2e_test.sh QUILLMARK
set -uo pipefail
tmp=$(mktemp -d)
trap 'pkill -P $$ 2>/dev/null; rm -rf "$tmp"' EXIT
# A copy in a folder of its own: execute.ini and sourcetmp.html live beside it.
mkdir -p "$tmp/bin" "$tmp/work dir"
cp "$1" "$tmp/bin/quillmark"
program=$tmp/bin/quillmark
export XDG_CONFIG_HOME=$tmp/cfg XDG_CACHE_HOME=$tmp/cache
log=$tmp/program-stderr.log

# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

wait_for() {  # wait_for COMMAND...: until it succeeds, at most 10 s
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

gone() { ! kill -0 "$1" 2>/dev/null; }

file_menu_quit() {  # opens "Datei" with the mouse and picks its last item with the keys
    xdotool mousemove --window "$1" 15 8 click 1
    sleep 0.5
    xdotool key Up Return
}

ini=$tmp/bin/execute.ini
script="$tmp/work dir/hello world.pl"
printf 'print "one\\n<b>two\\nthree\\n";\n' > "$script"
printf '[PERL]\ncommand=perl %%FULLFILENAME_W%%\nsave=true\ndos=true\n' > "$ini"

# 1. Ctrl+F9 saves the edited script, runs it and shows its output in the pane.
"$program" "$script" 2>>"$log" &
pid=$!
w=$(wait_window '^hello world.pl - Quillmark$')
xdotool windowfocus --sync "$w"
xdotool key ctrl+Home
xdotool type --delay 30 '# edited'
xdotool key Return ctrl+F9
wait_for grep -q '^# edited$' "$script"
check "the script is saved before it runs" "# edited" "$(head -1 "$script")"
sleep 1.5
# The pane opened above the status bar: its context menu shows the output's source.
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove --window "$w" 200 $((HEIGHT - 60)) click 3
sleep 0.5
xdotool key Down Return
source_window=$(wait_window '^sourcetmp.html - Quillmark$')
check "show source opens a second window" "yes" "$([ -n "$source_window" ] && echo yes || echo no)"
check "the source is the output with its breaks" \
    "$(printf 'one<br>\r\n<b>two<br>\r\nthree<br>\r\n' | od -An -c)" "$(od -An -c "$tmp/bin/sourcetmp.html")"
[ -n "$source_window" ] && xdotool windowclose "$source_window" 2>/dev/null

# 2. Without "dos" the command starts on its own; nothing waits for it.
printf '[PERL]\ncommand=touch "%%FILEPATH_W%%/detached ran"\nsave=false\ndos=false\n' > "$ini"
xdotool windowfocus --sync "$w"
xdotool key ctrl+F9
wait_for test -e "$tmp/work dir/detached ran"
check "a detached run starts the program" "yes" "$([ -e "$tmp/work dir/detached ran" ] && echo yes || echo no)"

# 3. Quitting ends what a captured run started, its children too, also after the five
# seconds of collection. The command groups with single quotes and runs in the document's
# folder, where the relative name lands.
printf '%s\n' '[PERL]' "command=sh -c 'echo \$\$ > run.pid; yes > /dev/null & while sleep 1; do echo tick; done'" \
    'save=false' 'dos=true' > "$ini"
xdotool windowfocus --sync "$w"
xdotool key ctrl+F9
wait_for test -s "$tmp/work dir/run.pid"
group=$(cat "$tmp/work dir/run.pid" 2>/dev/null)
group_left() { [ -n "$group" ] && pgrep -g "$group" >/dev/null; }
check "the run starts in the document's folder, quoted as a shell would" "yes" "$(group_left && echo yes || echo no)"
sleep 6  # past the collection time
check "past collection the program still runs" "yes" "$(group_left && echo yes || echo no)"
file_menu_quit "$w"
sleep 1
xdotool key Escape  # a "save changes?" box, if the edit were unsaved; there is none
wait_for gone $pid
check "quitting during a run ends the program at once" "gone" "$(gone $pid && echo gone || echo running)"
wait_for eval '! group_left'
check "quitting ends the run's whole process group" "gone" "$(group_left && echo running || echo gone)"

# 4. A code without a command opens the settings dialog; OK writes the section.
printf '<?php echo 1; ?>\n' > "$tmp/work dir/page.php"
"$program" "$tmp/work dir/page.php" 2>>"$log" &
pid=$!
w=$(wait_window '^page.php - Quillmark$')
xdotool windowfocus --sync "$w"
xdotool key ctrl+F9
dialog=$(wait_window '^Einstellungen für "PHP"$')
# The platform may append the application's title after a dash.
check "the settings dialog opens with its caption" "Einstellungen für \"PHP\"" \
    "$(xdotool getwindowname "$dialog" 2>/dev/null | sed 's/ — .*//')"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Return
# The three keys are written one at a time: wait for the last.
php_section() { sed -n '/^\[PHP\]/,$p' "$ini"; }
has_dos() { php_section | grep -q '^dos='; }
wait_for has_dos
check "OK writes the section" "$(printf '[PHP]\ncommand=\nsave=true\ndos=true')" "$(php_section)"
kill $pid
wait_exit $pid

# 5. Ctrl+F9 does what the Execute item would, whichever menu was opened last: Extras opened on a
# plain text file (where Execute is disabled), then a Perl file loaded, and the key runs its command.
printf '[PERL]\ncommand=touch "%%FILEPATH_W%%/key ran"\nsave=false\ndos=false\n' > "$ini"
printf 'plain\n' > "$tmp/work dir/notes.txt"
"$program" "$tmp/work dir/notes.txt" 2>>"$log" &
pid=$!
w=$(wait_window '^notes.txt - Quillmark$')
xdotool windowfocus --sync "$w"
# "Datei" opens with the mouse; Right walks on to Extras: Bearbeiten, Highlighter (whose first
# item, "Typ", opens as its submenu), Extras.
xdotool mousemove --window "$w" 15 8 click 1
for _ in 1 2 3 4; do
    sleep 0.3
    xdotool key Right
done
sleep 0.5
xdotool key Escape Escape Escape
sleep 0.3
xdotool key ctrl+F9  # no highlighter: nothing runs
xdotool key ctrl+o
sleep 1.5
xdotool type --delay 20 "$script"
xdotool key Return
wait_window '^hello world.pl - Quillmark$' >/dev/null
xdotool windowfocus --sync "$w"
xdotool key ctrl+F9
wait_for test -e "$tmp/work dir/key ran"
check "Ctrl+F9 runs the loaded file's command after Extras opened on another" "yes" \
    "$([ -e "$tmp/work dir/key ran" ] && echo yes || echo no)"
kill $pid
wait_exit $pid

# 6. Tables nested thousands deep, in the preview of an opened page and in the output pane
# of a run that prints them, show without a crash.
deep="$tmp/work dir/deep.html"
{ printf '<table><tr><td>%.0s' $(seq 3000); printf 'deep'; printf '</td></tr></table>%.0s' $(seq 3000); echo; } > "$deep"
printf '%s\n' '[HTML]' 'command=cat %FILENAME_W%' 'save=false' 'dos=true' > "$ini"
"$program" "$deep" 2>>"$log" &
pid=$!
w=$(wait_window '^deep.html - Quillmark$')
sleep 2
check "a page nesting tables thousands deep opens in the preview" "running" "$(gone $pid && echo gone || echo running)"
xdotool windowfocus --sync "$w"
xdotool key ctrl+F9
sleep 3
check "the output pane shows such output" "running" "$(gone $pid && echo gone || echo running)"
kill $pid

finish
