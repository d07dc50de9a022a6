# What both session scripts share: a private folder, the servers they start
# (stopped whatever happens), and waiting for a condition. Sourced, not run.

# require_tools SCRIPT TOOL...: fails with a hint when a tool is missing.
require_tools() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$script: $tool is missing; scripts/install-deps.sh test installs it" >&2; exit 1; }
    done
}

work=$(mktemp -d)
chmod 700 "$work"
pids=() # servers to stop on the way out
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        # Children of this shell can be reaped; a daemon that forked off it is waited for.
        wait "$pid" 2>/dev/null || while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done
    rm -rf "$work"
}
trap cleanup EXIT

# check WHAT EXPECTED ACTUAL: says whether ACTUAL is EXPECTED, and counts the
# checks that failed in $failures
failures=0
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: expected '$2', got '$3'" >&2
        failures=$((failures + 1))
    fi
}

# wait_for CONDITION...: wait_until, saying what was waited for in vain
wait_for() {
    wait_until "$@" || { echo "$(basename "$0"): waited in vain for: $*" >&2; return 1; }
}

# waits up to 20 s for CONDITION (a command) to hold; by the clock, since a
# look can itself take a while (each through wine is a process of its own)
wait_until() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# start_x_server SCRIPT [WIDTHxHEIGHT]: an X server of this session's own, on a
# display number it picks itself, stopped with the rest; exports DISPLAY. A
# server that gives its number but takes no client (seen once with several
# servers starting at the same moment) is replaced by a fresh one. The server
# never resets: by default it does when its last client leaves, as the check's
# xprop does, and a client arriving then may be turned away.
start_x_server() {
    local script=$1 size=${2:-1280x1024} try server
    for try in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        server=$!
        pids+=($server)
        if wait_until grep -q . "$work/display"; then
            export DISPLAY=":$(tr -d '\n' <"$work/display")"
            if wait_until xprop -root -display "$DISPLAY" _NET_NONE >/dev/null 2>&1; then
                return 0
            fi
        fi
        echo "$script: Xvfb (try $try) did not take clients; its log:" >&2
        cat "$work/xvfb.log" >&2
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    exit 1
}

# The words to run a program under test with, in `keep_gl_driver` (an array):
# under LeakSanitizer (the sanitizer run sets LSAN_OPTIONS) Mesa's driver is
# loaded from the start. Qt's EGL buffer integration loads it, and Mesa unloads
# it again before the leak report: what its globals still held then reads as a
# leak, from a module no longer there to name. Kept loaded, that memory stays
# reachable, as it is in every other run; the program is otherwise the same.
# All of Mesa's drivers are one file under several names, so one serves.
keep_gl_driver=()
if [ -n "${LSAN_OPTIONS:-}" ]; then
    gl_driver=$(dpkg-query -L libgl1-mesa-dri 2>/dev/null | grep -m 1 '/dri/swrast_dri\.so$' || true)
    [ -z "$gl_driver" ] || keep_gl_driver=(env "LD_PRELOAD=$gl_driver")
fi

# Xvfb makes the shared folder of X sockets when it is missing, as on a machine
# where no X server has run yet; the compositor's XWayland does not.
ensure_x11_socket_folder() {
    [ -d /tmp/.X11-unix ] && return 0
    mkdir -m 1777 /tmp/.X11-unix 2>/dev/null && return 0
    echo "$1: /tmp/.X11-unix is missing and cannot be made here" >&2
    exit 1
}
