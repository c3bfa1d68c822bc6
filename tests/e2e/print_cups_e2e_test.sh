#!/usr/bin/env bash
# Prints a C file through the real window and its print dialog on a queue of a print server of the
# script's own (a private cupsd whose queue writes PDF into a file), then on the stopped queue.
# Exits 77 (skipped) where no print server can run. Usage: print_cups_e2e_test.sh QUILLMARK
set -uo pipefail
program=$1

skip() { echo "SKIPPED: $*"; exit 77; }
for tool in cupsd lpadmin lpstat cupsdisable pdftotext xclip; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -f "$ppd" ] || skip "no PDF printer driver at $ppd (package cups-filters)"

tmp=$(mktemp -d)
# Run as root, the server's filters run as the user lp, which must reach the folders.
chmod 755 "$tmp"
pid=
server=
stop_server() {
    [ -n "$server" ] || return 0
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
}
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_server; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg HOME=$tmp
log=$tmp/program-stderr.log

# The server's whole configuration, spool and state live in $tmp; it listens on a socket there
# only, and the program and the client tools reach it through CUPS_SERVER.
mkdir -p "$tmp/cups/conf" "$tmp/cups/spool" "$tmp/cups/cache" "$tmp/cups/state" "$tmp/cups/log"
export CUPS_SERVER=$tmp/cups/socket
cat > "$tmp/cups/conf/cupsd.conf" <<EOF
Listen $CUPS_SERVER
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
{
    echo "FileDevice Yes"
    echo "ServerRoot $tmp/cups/conf"
    echo "RequestRoot $tmp/cups/spool"
    echo "CacheDir $tmp/cups/cache"
    echo "StateDir $tmp/cups/state"
    echo "ErrorLog $tmp/cups/log/error_log"
    echo "AccessLog $tmp/cups/log/access_log"
    echo "PageLog $tmp/cups/log/page_log"
    # Not run as root, the server and its filters run as the user running the script.
    if [ "$(id -u)" -ne 0 ]; then echo "User $(id -un)"; echo "Group $(id -gn)"; fi
} > "$tmp/cups/conf/cups-files.conf"

cupsd -f -c "$tmp/cups/conf/cupsd.conf" -s "$tmp/cups/conf/cups-files.conf" 2>"$tmp/cups/log/start" &
server=$!
for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    reason=$(cat "$tmp/cups/log/start" "$tmp/cups/log/error_log" 2>/dev/null | tail -3)
    skip "the print server does not start here: ${reason:-no message}"
fi

# Two queues: the one printed on is not the default, so the dialog has to offer it.
printed=$tmp/printed.pdf
lpadmin -p Quill_Queue -E -v "file://$printed" -P "$ppd" 2>/dev/null
lpadmin -p Other_Queue -E -v "file:///dev/null" -P "$ppd" 2>/dev/null
lpadmin -d Other_Queue
# A queue whose filter fails: the server stops its jobs.
sed 's|^\*cupsFilter: .*|*cupsFilter: "application/vnd.cups-pdf 0 /bin/false"|' "$ppd" > "$tmp/failing.ppd"
lpadmin -p Broken_Queue -E -v "file://$tmp/never.pdf" -P "$tmp/failing.ppd" 2>/dev/null

# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

check "the server has the queues" "Broken_Queue Other_Queue Quill_Queue" "$(lpstat -a | awk '{print $1}' | sort | tr '\n' ' ' | sed 's/ $//')"

wait_jobs_done() {  # wait_jobs_done QUEUE COUNT: until COUNT jobs of QUEUE have completed
    for _ in $(seq 300); do
        [ "$(lpstat -W completed -o "$1" | grep -c "^$1-")" -ge "$2" ] && [ -z "$(lpstat -o "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

read_box() {  # read_box WINDOW -> the text of the message box, as the mouse selects it
    # A third press on the text's first line selects whole paragraphs while it is dragged, here
    # down past the last one.
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$1" $((WIDTH / 2)) 17 click --repeat 2 --delay 60 1 \
        mousedown 1 mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT - 5)) mouseup 1
    xclip -o -selection primary 2>/dev/null | tr -d '\r'
}

wait_box() {  # wait_box NAME-PATTERN WINDOW: a window of that name other than WINDOW
    for _ in $(seq 300); do
        local b
        b=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -v "^$2$" | head -1)
        if [ -n "$b" ]; then echo "$b"; return 0; fi
        sleep 0.1
    done
    return 1
}

print_now() {  # print_now WINDOW [KEYS...]: Ctrl+P, the keys in the print dialog, Return
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+p
    local dialog
    dialog=$(wait_window '^(Drucken|Print)') || { check "Ctrl+P shows the print dialog" yes no; return 1; }
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    shift
    [ $# -gt 0 ] && xdotool key "$@"
    xdotool key Return
}

# Header, footer and line numbers on, through the stored settings; English messages.
mkdir -p "$tmp/cfg/Quillmark" "$tmp/work"
{
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillmark]\n"Language"="US"\n'
    printf '"print_header"="$TITLE$$RIGHT$Printed $DATETIME$|$LINE$"\n'
    printf '"print_fooder"="$LINE$|$CENTER$Page: $PAGENUM$/$PAGECOUNT$"\n'
    printf '"Print_Ignore_Highlighter_Colors"=dword:00000000\n"Print_Use_Highlighter"=dword:00000001\n'
    printf '"Print_Print_Linenumbers"=dword:00000001\n"Print_Wordwrap"=dword:00000001\n'
} > "$tmp/cfg/Quillmark/registry.reg"
{
    echo '#include <stdio.h>'
    for i in $(seq 2 150); do printf 'int value%d = %d;\n' "$i" "$i"; done
} > "$tmp/work/sample.c"

cd "$tmp/work" || exit 1
"$program" "$tmp/work/sample.c" 2>>"$log" &
pid=$!
w=$(wait_window '^sample.c - ')

# The dialog offers the queue: its name field takes it by its first letter.
print_now "$w" alt+n q
wait_jobs_done Quill_Queue 1
check "the job on the chosen queue completes" "1" "$(lpstat -W completed -o Quill_Queue | grep -c '^Quill_Queue-')"
check "the default queue printed nothing" "0" "$(lpstat -W completed -o Other_Queue | grep -c '^Other_Queue-')"
if pdfinfo "$printed" >/dev/null 2>&1; then
    # How many pages depends on the queue's paper and the monospace font installed.
    pages=$(pdfinfo "$printed" | awk '/^Pages:/ {print $2}')
    check "150 lines fill more than one page" "yes" "$([ "$pages" -gt 1 ] && echo yes || echo no)"
    page1=$(pdftotext -layout -f 1 -l 1 "$printed" - | grep -v '^\s*$')
    page2=$(pdftotext -layout -f 2 -l 2 "$printed" - | grep -v '^\s*$')
    check "the header names the document" "sample.c" "$(echo "$page2" | head -1 | awk '{print $1}')"
    check "the header says when it was printed" "Printed" "$(echo "$page2" | head -1 | grep -o 'Printed')"
    check "the footer counts the pages" "Page: 2/$pages" "$(echo "$page2" | tail -1 | sed 's/^ *//')"
    check "the lines are numbered" "1: #include <stdio.h>" "$(echo "$page1" | sed -n 2p | sed 's/^ *//')"
    last1=$(echo "$page1" | grep -o '^ *[0-9]*:' | tail -1 | tr -dc 0-9)
    next=$((last1 + 1))
    check "page 2 goes on where page 1 ended" "$next: int value$next = $next;" "$(echo "$page2" | sed -n 2p | sed 's/^ *//')"
else
    check "the queue wrote the printed pages" "a PDF file" "$(ls -l "$printed" 2>&1)"
fi

# A stopped queue keeps the job, and the window says so with the server's reason. The dialog
# keeps the queue chosen last.
cupsdisable -r "Out of paper" Quill_Queue
print_now "$w"
box=$(wait_box '^sample.c - ' "$w")
check "a message box follows the print on the stopped queue" "yes" "$([ -n "$box" ] && echo yes || echo no)"
if [ -n "$box" ]; then
    text=$(read_box "$box")
    check "it says which queue is stopped" \
        'The printer "Quill_Queue" is stopped: the job "sample.c" waits until the printer is started again.' \
        "$(echo "$text" | grep -F 'is stopped')"
    check "and why" "The print server says: Out of paper" "$(echo "$text" | grep -F 'server says')"
    xdotool key Return
fi
check "the job waits in the stopped queue" "1" "$(lpstat -o Quill_Queue | grep -c '^Quill_Queue-')"

# A job the server stops is told once the server has stopped it, while the window goes on.
print_now "$w" alt+n b
box=$(wait_box '^sample.c - ' "$w")
check "a message box tells of the stopped job" "yes" "$([ -n "$box" ] && echo yes || echo no)"
if [ -n "$box" ]; then
    text=$(read_box "$box")
    check "it names the job and the queue" 'The job "sample.c" on the printer "Broken_Queue" was stopped.' \
        "$(echo "$text" | grep -F 'was stopped')"
    check "and says why" "The print server says: Filter failed" "$(echo "$text" | grep -F 'server says')"
    xdotool key Return
fi

finish
