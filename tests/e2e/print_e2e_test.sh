#!/usr/bin/env bash
# Prints a C file through the real window in a virtual X display: Ctrl+P, the print
# dialog's PDF printer, and the printed pages read back. Usage: print_e2e_test.sh QUILLMARK
set -uo pipefail
program=$1
tmp=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/cfg HOME=$tmp
log=$tmp/program-stderr.log
pid=

# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

wait_pdf() {  # wait_pdf FOLDER -> the first PDF file there once it reads whole
    for _ in $(seq 150); do
        local f
        f=$(ls "$1"/*.pdf 2>/dev/null | head -1)
        if [ -n "$f" ] && pdfinfo "$f" >/dev/null 2>&1; then echo "$f"; return 0; fi
        sleep 0.1
    done
    return 1
}

mkdir -p "$tmp/work"
for i in $(seq 1 150); do printf 'int value%d = %d;\n' "$i" "$i"; done > "$tmp/work/sample.c"
cd "$tmp/work" || exit 1
# German dates, whatever the machine's locale: the header's date is checked below.
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$program" "$tmp/work/sample.c" 2>>"$log" &
pid=$!
w=$(wait_window '^sample.c - Quillmark$')
xdotool windowfocus --sync "$w"
xdotool key ctrl+p
# The print dialog; without printers it offers printing to a PDF file in the
# current folder, which Return accepts.
dialog=$(wait_window '^(Drucken|Print)')
check "Ctrl+P shows the print dialog" "yes" "$([ -n "$dialog" ] && echo yes || echo no)"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Return
pdf=$(wait_pdf "$tmp/work")
check "the print gives a PDF file" "yes" "$([ -n "$pdf" ] && echo yes || echo no)"
if [ -n "$pdf" ]; then
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    check "150 lines fill three pages" "3" "$pages"
    page2=$(pdftotext -layout -f 2 -l 2 "$pdf" - | grep -v '^\s*$')
    check "the header starts with the document's name" "sample.c" "$(echo "$page2" | head -1 | awk '{print $1}')"
    check "the header says when it was printed" "Printed $(date +%d.%m.%y)" \
        "$(echo "$page2" | head -1 | grep -o 'Printed [0-9.]*')"
    check "the footer counts the pages" "Page: 2/3" "$(echo "$page2" | tail -1 | sed 's/^ *//')"
    # How many lines a page holds depends on the monospace font installed.
    last1=$(pdftotext -layout -f 1 -l 1 "$pdf" - | grep -o 'int value[0-9]*' | tail -1 | grep -o '[0-9]*$')
    next=$((last1 + 1))
    check "page 2 goes on where page 1 ended" "int value$next = $next;" "$(echo "$page2" | sed -n 2p | sed 's/^ *//')"
fi

finish
