#!/usr/bin/env bash
# Runs COMMAND on a virtual X server of its own with a window manager, as on an
# X11 desktop, and stops both afterwards whatever happens. Exits with the
# command's status.
#
#   x11-session.sh COMMAND [ARGS...]
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
# shellcheck source=session-common.sh
. "$(dirname "$0")/session-common.sh"
require_tools x11-session Xvfb xfwm4 dbus-daemon xprop

# Nothing of the session the test runs in may reach the window manager or the program.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE SESSION_MANAGER
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

start_x_server x11-session

# The window manager keeps its settings on a session bus; it gets one of its
# own, which goes with it.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus") NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GIO_USE_VFS=local \
    xfwm4 --compositor=off >"$work/wm.log" 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_until wm_up; then
    echo "x11-session: the window manager did not start; its log, then the X server's:" >&2
    cat "$work/wm.log" "$work/xvfb.log" >&2
    exit 1
fi

status=0
"${keep_gl_driver[@]}" "$@" || status=$?
exit $status
