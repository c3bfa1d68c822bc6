#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what arrived with the desktop's own validators.
# Usage: install_test.sh BUILD_DIR APP_ID VERSION
set -uo pipefail
build=$1 id=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dest=$tmp/root
source "$(dirname "$0")/../support/checks.sh"

for tool in desktop-file-validate appstreamcli man od; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps.sh"; exit 1; }
done

if ! DESTDIR=$dest cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    exit 1
fi
# The manifest names each file without DESTDIR: each one must be there below it.
outside=$(while read -r f; do [ -f "$dest$f" ] || echo "$f"; done <"$build/install_manifest.txt")
check "everything went below DESTDIR" "" "$outside"

usr=$dest/usr
share=$usr/share
expected=(
    bin/quillmark bin/quillmark-export
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/quillmark.1.gz share/man/man1/quillmark-export.1.gz
    share/bash-completion/completions/quillmark-export
    share/doc/quillmark/README.html
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
missing=$(for f in "${expected[@]}"; do [ -f "$usr/$f" ] || echo "$f"; done)
check "every file is installed" "" "$missing"

# The desktop's validators: hints are advice, anything else is a fault.
desktop=$share/applications/$id.desktop
check "desktop-file-validate" "" "$(desktop-file-validate "$desktop" 2>&1 | grep -v ': hint: ')"
check "the entry starts the installed program" "quillmark %F" "$(sed -n 's/^Exec=//p' "$desktop")"
check "the entry's icon is the installed one" "$id" "$(sed -n 's/^Icon=//p' "$desktop")"
appstream=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1)
check "appstreamcli validate" "0" "$?"
echo "$appstream"
check "the metainfo launches the entry" "1" \
    "$(grep -c "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml")"
for page in quillmark quillmark-export; do
    check "man page $page without warnings" "" \
        "$(man --warnings -E UTF-8 -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
done

# The guide the about box opens shows its pictures from beside it.
guide=$share/doc/quillmark/README.html
check "the guide's pictures are installed" "" \
    "$(grep -o '<img src="[^"]*"' "$guide" | sed 's/<img src="//; s/"$//' | while read -r p; do
        [ -f "$(dirname "$guide")/$p" ] || echo "$p"; done)"

# Each PNG is what its folder says: the signature, then width and height in the IHDR chunk.
for size in "${sizes[@]}"; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    check "icon $size: PNG signature" "137 80 78 71 13 10 26 10" "$(od -An -tu1 -N8 "$png" | xargs)"
    check "icon $size: width and height" "$size $size" "$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)"
done
check "scalable icon is SVG" "1" "$(grep -c '<svg ' "$share/icons/hicolor/scalable/apps/$id.svg")"

completion=$share/bash-completion/completions/quillmark-export
check "completion is valid bash" "0" "$(bash -n "$completion"; echo $?)"
check "completion is bound" "complete -F _quillmark_export quillmark-export" \
    "$(bash -c "source '$completion' && complete -p quillmark-export")"

# The installed programs run from where they are.
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
check "quillmark --version" "quillmark $version" "$("$usr/bin/quillmark" --version 2>&1)"
check "quillmark-export --version" "quillmark-export $version" "$("$usr/bin/quillmark-export" --version 2>&1)"
help=$("$usr/bin/quillmark" --help 2>&1)
check "quillmark --help: status" "0" "$?"
check "quillmark --help: usage" "Usage: quillmark [OPTIONS] [--] [FILE ...]" "$(head -1 <<<"$help")"
refused=$("$usr/bin/quillmark" -x 2>&1 >/dev/null)
check "quillmark -x: status" "2" "$?"
check "quillmark -x: the hint" "1" "$(grep -c -- 'quillmark -- -x$' <<<"$refused")"

# Installed into a prefix other than the one configured (as into ~/.local),
# the program still runs installed: its scratch page is the one in the
# user's cache, not one beside it. Seen from outside: a file opened goes to
# the recent files, the program's own scratch page does not.
home=$tmp/home
mkdir -p "$home/.cache/Quillmark" "$tmp/run"
chmod 700 "$tmp/run"
scratch=$home/.cache/Quillmark/sourcetmp.html other=$tmp/other.html
echo '<p>x</p>' >"$scratch"
echo '<p>y</p>' >"$other"
# Opens a file in the installed program, waits until its window stands
# (its entry in the window roster), and ends it as logout would.
open_and_end() {
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state \
        XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$tmp/run "$usr/bin/quillmark" "$1" 2>/dev/null &
    local pid=$! i
    for i in $(seq 600); do
        [ -f "$tmp/run/quillmark-windows/$pid" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
}
open_and_end "$other"
open_and_end "$scratch"
settings=$(cat "$home/.config/Quillmark/registry.reg" 2>/dev/null)
check "an opened file is remembered" "1" "$(grep -c "other.html" <<<"$settings")"
check "the installed program's scratch page is its own" "0" "$(grep -c "sourcetmp.html" <<<"$settings")"
check "nothing written beside the installed program" "" "$(ls "$usr/bin" | grep -v '^quillmark')"

summary
