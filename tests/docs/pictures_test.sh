#!/usr/bin/env bash
# Every picture a Markdown file shows (![text](path)) is there and is a PNG; run on the README.
# Usage: pictures_test.sh SOURCE-FOLDER   (checks the finder on pictures_fixture.md first)
set -uo pipefail
root=$1
here=$(dirname "$0")

faults() {  # faults MARKDOWN: one line per picture that is missing or not a PNG
    local folder
    folder=$(dirname "$1")
    grep -o '!\[[^]]*\]([^)]*)' "$1" | sed 's/^!\[[^]]*\](//; s/)$//; s/ .*//' | while read -r picture; do
        case "$picture" in *://*) continue ;; esac  # on the web: not ours to check
        if [ ! -f "$folder/$picture" ]; then
            echo "missing: $picture"
        elif [ "$(od -An -tu1 -N8 "$folder/$picture" | xargs)" != "137 80 78 71 13 10 26 10" ]; then
            echo "not a PNG: $picture"
        fi
    done
}

failed=0
expected=$'missing: no-such-window.png\nnot a PNG: pictures_fixture.md'
actual=$(faults "$here/pictures_fixture.md")
if [ "$actual" != "$expected" ]; then
    printf 'FAILED the fixture gives\n%s\ninstead of\n%s\n' "$actual" "$expected"
    failed=1
fi
readme=$(faults "$root/README.md")
if [ -n "$readme" ]; then
    printf 'FAILED README.md shows pictures that are not there:\n%s\n' "$readme"
    echo "scripts/screenshots.sh takes the window's pictures."
    failed=1
fi
echo "README.md shows $(grep -o '!\[[^]]*\]([^)]*)' "$root/README.md" | wc -l) pictures"
exit "$failed"
