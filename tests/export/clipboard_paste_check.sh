#!/usr/bin/env bash
# Checks the copy commands' clipboard with a real word processor: copies a C file as HTML and
# as RTF, pastes each into LibreOffice Writer, and shows the text and formatting that arrived.
# Needs libreoffice-writer and python3-uno (not in deps.sh: too big for every machine).
# Usage: xvfb-run -a clipboard_paste_check.sh BUILD-DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=$1
tmp=$(mktemp -d)
owner= office=
trap 'kill $owner $office 2>/dev/null; rm -rf "$tmp"' EXIT
printf 'int main(void) {\n    return 0; /* done */\n}\n' > "$tmp/sample.c"
status=0
for format in html rtf; do
    # A fresh office for each paste: one that pasted before waits for the
    # owner it knew when the clipboard changes hands.
    port=$((20000 + RANDOM % 20000))
    SAL_USE_VCLPLUGIN=gen soffice --invisible --norestore --nologo --nodefault \
        "-env:UserInstallation=file://$tmp/profile-$format" "--accept=socket,host=127.0.0.1,port=$port;urp;" &
    office=$!
    coproc OWNER { exec "$build/tests/clipboard_owner" "$tmp/sample.c" "$format" 2>/dev/null; }
    owner=$OWNER_PID
    read -r ready <&"${OWNER[0]}"
    echo "== $format: $ready"
    result=$(/usr/bin/python3 "$here/clipboard_paste_check.py" "$port") || status=1
    echo "$result"
    kill $owner $office 2>/dev/null
    wait $owner $office 2>/dev/null
    echo "$result" | /usr/bin/python3 -c '
import json, sys
r = json.load(sys.stdin)
ok = "int main(void) {" in r["text"] and "/* done */" in r["text"]
ok = ok and any(p["bold"] for p in r["portions"]) and any(p["color"] == 0x000080 for p in r["portions"])
print("pasted as highlighted text:", "yes" if ok else "NO")
sys.exit(0 if ok else 1)' || status=1
done
exit $status
