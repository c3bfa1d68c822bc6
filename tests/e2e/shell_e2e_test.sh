#!/usr/bin/env bash
# The file-manager entries through the real program in a virtual X display: a first start
# in a fresh home installs them, a second installs nothing, a moved program rewrites them,
# and the removal command takes everything away after the save question and ends the
# program. Usage: shell_e2e_test.sh QUILLMARK
set -uo pipefail
tmp=$(mktemp -d)
trap 'pkill -P $$ 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/moved"
cp "$1" "$tmp/bin/quillmark"
cp "$1" "$tmp/moved/quillmark"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
mkdir -p "$HOME"
log=$tmp/program-stderr.log
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

nemo=$XDG_DATA_HOME/nemo/actions/quillmark-edit-with-quillmark.nemo_action
entries() { find "$XDG_DATA_HOME" -type f ! -path '*/mime/*' -printf '%P\n' 2>/dev/null | sort | tr '\n' ' '; }
stamp() { stat -c '%i %Y' "$nemo" 2>/dev/null; }

start() {  # start PROGRAM -> pid in $pid, window in $w
    "$1" 2>>"$log" &
    pid=$!
    w=$(wait_window '^Unbekannt - Quillmark$')
}
stop() { kill "$pid" 2>/dev/null; wait_exit "$pid"; }

# 1. A first start installs the entries, naming the program as it was started.
start "$tmp/bin/quillmark"
check "a first start shows the window" "yes" "$([ -n "$w" ] && echo yes || echo no)"
check "the Nemo action is there" "yes" "$([ -f "$nemo" ] && echo yes || echo no)"
check "it starts this program" "1" "$(grep -c "$tmp/bin/quillmark" "$nemo" 2>/dev/null)"
check "every file manager gets its entry" \
    "Quillmark/file-manager-entries file-manager/actions/quillmark-edit-with-quillmark.desktop kio/servicemenus/quillmark-edit-with-quillmark.desktop nautilus/scripts/Edit with Quillmark nemo/actions/quillmark-edit-with-quillmark.nemo_action " \
    "$(entries)"
check "the file types come in a MIME package" "yes" "$([ -f "$XDG_DATA_HOME/mime/packages/quillmark.xml" ] && echo yes || echo no)"
stop
first=$(stamp)

# 2. A second start from the same place writes nothing.
start "$tmp/bin/quillmark"
stop
check "a second start leaves the entries alone" "$first" "$(stamp)"

# 3. A moved program registers itself again.
start "$tmp/moved/quillmark"
check "the entries now start the moved program" "1" "$(grep -c "$tmp/moved/quillmark" "$nemo" 2>/dev/null)"

# 4. Removal: the save question comes first (Escape keeps everything), then the
#    entries and the settings go and the program ends without writing any.
xdotool windowfocus --sync "$w"
xdotool type --delay 30 'x'
remove() {  # Extras > the last item, through the keyboard
    xdotool windowfocus --sync "$w"
    xdotool key alt+e; sleep 0.5; xdotool key Up Return
    sleep 0.8
    xdotool key Return  # Yes: really remove
    sleep 0.8
}
remove
xdotool key Escape  # Cancel at "save changes?"
sleep 0.8
check "Cancel at the save question keeps the program" "running" "$(kill -0 "$pid" 2>/dev/null && echo running || echo gone)"
check "Cancel removes nothing" "yes" "$([ -f "$nemo" ] && echo yes || echo no)"
remove
xdotool key alt+n  # No ("&Nein"): drop the changes
sleep 1
xdotool key Return  # the notice that everything is removed
wait_exit "$pid"
check "the program ends" "gone" "$(kill -0 "$pid" 2>/dev/null && echo running || echo gone)"
check "every entry is gone" "" "$(entries)"
check "the settings key is gone" "0" "$(grep -c 'Software\\Quillmark' "$XDG_CONFIG_HOME/Quillmark/registry.reg" 2>/dev/null)"

finish
