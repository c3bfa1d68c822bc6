#!/usr/bin/env bash
# Takes the README's pictures of the window, German and English, from the real program under a virtual display.
# Usage: scripts/screenshots.sh [BUILD-FOLDER]   (default build/; builds quillmark there when it is missing)
# Writes docs/window-de.png and docs/window-en.png: the window with its frame, showing examples/page.html
# and its preview. Run it again after a change to the window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" != --on-display ]; then
    build=$(realpath -m "${1:-$here/build}")
    for tool in xvfb-run openbox xdotool xwd xwininfo xprop python3; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps.sh" >&2; exit 1; }
    done
    if [ ! -x "$build/quillmark" ]; then
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build "$build" --target quillmark
    fi
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --on-display "$build"
fi

program=$2/quillmark
# The status bar shows the page's path: a fixed one keeps the pictures the same from run to run.
page_folder=/tmp/quillmark-example
mkdir "$page_folder" || { echo "$page_folder is in the way: another run uses it, or remove it" >&2; exit 1; }
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp" "$page_folder"' EXIT
# Settings, recovery data, window places and file-manager entries of these runs stay in here.
export XDG_CONFIG_HOME=$tmp/cfg XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/runtime
export XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
shot=$here/scripts/xwdshot.py

until_true() {  # until_true SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

until_true 10 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "the virtual display did not come up" >&2; exit 1; }
openbox >/dev/null 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 30 wm_up || { echo "openbox did not start" >&2; exit 1; }

frame_rect() {  # frame_rect WINDOW -> "X Y W H" of the window with the frame openbox gave it
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                               /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "${b:-}" ] || return 1
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

framed() { rect=$(frame_rect "$window") 2>/dev/null; }
# The page's heading bar is #1f5f8b: once the preview shows it, the window has been painted.
preview_painted() {
    framed && xwd -root -silent >"$tmp/screen.xwd" 2>/dev/null &&
        python3 "$shot" find "$tmp/screen.xwd" $rect 1f5f8b 200
}

take() {  # take LANGUAGE-CODE PICTURE
    mkdir -p "$tmp/cfg/Quillmark"
    # The language counts only in complete settings; the window's client area is 860 x 600.
    {
        printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillmark]\n'
        printf '"Language"="%s"\n"print_header"=""\n"print_fooder"=""\n' "$1"
        for v in Print_Ignore_Highlighter_Colors Print_Use_Highlighter Print_Print_Linenumbers Print_Wordwrap \
                 Window_Maximized; do
            printf '"%s"=dword:00000000\n' "$v"
        done
        printf '"Window_Left"=dword:%08x\n"Window_Top"=dword:%08x\n' 40 40
        printf '"Window_Width"=dword:%08x\n"Window_Height"=dword:%08x\n' 860 600
    } >"$tmp/cfg/Quillmark/registry.reg"
    cp "$here/examples/page.html" "$page_folder/page.html"
    "$program" "$page_folder/page.html" 2>>"$tmp/program.log" &
    local pid=$!
    pids+=("$pid")
    window=
    find_window() { window=$(xdotool search --onlyvisible --name '^page\.html - ' 2>/dev/null | head -1) && [ -n "$window" ]; }
    if ! until_true 30 find_window || ! until_true 30 framed || ! until_true 30 preview_painted; then
        echo "the window with the page's preview did not show ($1); the program said:" >&2
        cat "$tmp/program.log" >&2
        exit 1
    fi
    # shellcheck disable=SC2086
    python3 "$shot" png "$tmp/screen.xwd" $rect "$2"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$2: $(stat -c %s "$2") bytes"
}

take DE "$here/docs/window-de.png"
take US "$here/docs/window-en.png"
