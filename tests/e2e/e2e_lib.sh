# Helpers of the end-to-end scripts: checks and waiting for windows, files and processes.
# Sourced after the script sets $log (the program's standard error); sourcing waits for the
# display. The waits are long (30 s) because a loaded machine may take that long to start a
# program; they end once it is there.

unset QT_QPA_PLATFORM  # the real display, not the tests' offscreen one
# Unsaved text of a program a script ends leaves recovery data: keep it in the script's own
# folder, or the next script's program would start by offering it.
export XDG_STATE_HOME=$tmp/state
# Where the windows stand, too: one script's programs step aside only for each other.
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

wait_window() {  # wait_window NAME-PATTERN -> window id
    for _ in $(seq 300); do
        local w
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        if [ -n "$w" ]; then echo "$w"; return 0; fi
        sleep 0.1
    done
    return 1
}

wait_file() {  # wait_file PATH CONTENT: until the file holds CONTENT
    for _ in $(seq 300); do
        [ -f "$1" ] && [ "$(od -An -c "$1")" == "$(printf '%s' "$2" | od -An -c)" ] && return 0
        sleep 0.1
    done
    return 1
}

wait_exit() {  # wait_exit PID
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

need_tools() {  # need_tools TOOL...: the script is skipped (77) when one is not installed
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)"
            exit 77
        fi
    done
}

start_openbox() {  # start_openbox: a window manager, added to $pids; false when it does not come up
    openbox >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

# A display picked by xvfb-run -a can still be coming up on a busy machine.
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

finish() {  # the counts, the program's standard error when a check failed; the script's status
    summary && return 0
    echo "--- what the program printed on standard error:"
    grep -v 'XDG_RUNTIME_DIR' "$log" 2>/dev/null || true
    return 1
}
