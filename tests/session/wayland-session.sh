#!/usr/bin/env bash
# Runs the program (PLAYER: its main() with a player, see session_player.cpp)
# in a Wayland session of its own, a headless compositor, and checks the
# display it chose, its windows and its exit status. Stops the compositor (and
# the XWayland it started) whatever happens.
#
#   wayland-session.sh CASE PLAYER
#
# xwayland  both WAYLAND_DISPLAY and DISPLAY: the windows are X windows, at
#           their designed places; one game, おわり, exit status 0
# native    only WAYLAND_DISPLAY: native Wayland, toplevel titles exactly the
#           captions; one game, おわり, exit status 0
# override  both, and QT_QPA_PLATFORM=wayland from the user: that choice wins
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 xwayland|native|override PLAYER" >&2
    exit 2
fi
case=$1
player=$2
case $case in xwayland | native | override) ;; *) echo "$0: unknown case '$case'" >&2; exit 2 ;; esac
# shellcheck source=session-common.sh
. "$(dirname "$0")/session-common.sh"
require_tools wayland-session weston weston-debug Xwayland xwininfo xprop
# A player that ended early must fail the test, not kill the script at a write.
trap '' PIPE

status=0
fail() {
    echo "FAIL ($case): $*" >&2
    status=1
}

# Nothing of the session the test runs in may choose for the program.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS \
    WAYLAND_DEBUG QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_WAYLAND_SHELL_INTEGRATION
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

socket=pikora-$case
[ "$case" = native ] || ensure_x11_socket_folder wayland-session
xwayland=()
[ "$case" = native ] || xwayland=(--xwayland)
# --debug: the scene graph shows where the compositor put each window.
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 --debug \
    --width=1280 --height=1024 "${xwayland[@]}" --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
weston_up() {
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || return 1
    [ "$case" = native ] || grep -q 'xserver listening on display' "$work/weston.log"
}
if ! wait_until weston_up; then
    echo "wayland-session: the compositor did not start" >&2
    cat "$work/weston.log" >&2
    exit 1
fi

export WAYLAND_DISPLAY=$socket
if [ "$case" != native ]; then
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
    export DISPLAY
fi
# A Wayland desktop says so; Qt alone would then take Wayland over XWayland.
# The native case is a compositor and nothing else, which says nothing.
[ "$case" = native ] || export XDG_SESSION_TYPE=wayland
[ "$case" = override ] && export QT_QPA_PLATFORM=wayland
[ "$case" = native ] && export WAYLAND_DEBUG=client
# The headless compositor has no seat, and Qt's own Wayland text input then
# fails on the first key typed; a real session always has one.
export QT_IM_MODULE=compose

# The player's stdin stays open until the checks from outside are done.
mkfifo "$work/go"
hold=()
[ "$case" = xwayland ] && hold=(env PIKORA_PLAYER_HOLD=1)
"${hold[@]}" timeout 45 "${keep_gl_driver[@]}" "$player" <"$work/go" >"$work/out" 2>"$work/err" &
player_pid=$!
pids+=($player_pid)
exec 5>"$work/go"

# the X window of the program titled $1
x_window() {
    # xwininfo prints titles in its own locale's encoding; in one that is not
    # UTF-8 (or none at all) the kana would never match.
    LC_ALL=C.UTF-8 xwininfo -root -tree | grep -F "\"$1\": (\"" | grep -F ' "pikora")' | awk '{ print $1 }' |
        head -n 1 || true
}
# the place the program asked for, as the hints to the window manager carry it: "X, Y"
x_window_hint() {
    xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*user specified location: \([0-9-]*, [0-9-]*\).*/\1/p'
}
# "X Y": where the compositor put the top-left of the visible frame of the
# window titled $1, from its own scene graph. Its X11 frames keep a 32 pixel
# shadow margin around the visible frame.
frame_place() {
    awk -v title="top-level window '$1'" \
        'index($0, title) { getline; gsub(/[(),]/, " "); print $2 + 32, $3 + 32; exit }' "$work/scene"
}

if [ "$case" = xwayland ]; then
    if wait_until grep -q '^player: ready' "$work/out"; then
        menu=$(x_window 'ぴ　こ　ら')
        screen=$(x_window '３にちょうせん')
        if [ -z "$menu" ] || [ -z "$screen" ]; then
            fail "the windows are not X windows: menu '$menu', challenge 3 '$screen'"
        else
            # The designed places at 15 twips a pixel: the menu at (60, 345),
            # the screen at (1065, 345).
            [ "$(x_window_hint "$menu")" = "4, 23" ] || fail "the menu asked for $(x_window_hint "$menu"), not 4, 23"
            [ "$(x_window_hint "$screen")" = "71, 23" ] ||
                fail "challenge 3 asked for $(x_window_hint "$screen"), not 71, 23"
        fi
        # Placed as asked: a window the compositor placed itself would be anywhere.
        placed() {
            WAYLAND_DISPLAY=$socket timeout 10 weston-debug scene-graph >"$work/scene" 2>/dev/null || return 1
            [ "$(frame_place 'ぴ　こ　ら')" = "4 23" ] && [ "$(frame_place '３にちょうせん')" = "71 23" ]
        }
        if wait_until placed; then
            echo "frames: menu at $(frame_place 'ぴ　こ　ら'), challenge 3 at $(frame_place '３にちょうせん')"
        else
            fail "not at the designed places: menu at '$(frame_place 'ぴ　こ　ら')', challenge 3 at" \
                "'$(frame_place '３にちょうせん')'"
            cat "$work/scene" >&2
        fi
    else
        fail "the windows did not open"
    fi
fi
echo go >&5 2>/dev/null || true
exec 5>&-

player_status=0
wait "$player_pid" || player_status=$?
cat "$work/out"
grep -v '^\[' "$work/err" >&2 || true

want=xcb
[ "$case" = xwayland ] || want=wayland
grep -qx "player: platform $want" "$work/out" || fail "the program did not run on $want"
grep -qx 'player: score 90' "$work/out" || fail "the game did not score 90"
[ "$player_status" -eq 0 ] || fail "exit status $player_status after おわり, not 0"

if [ "$case" = native ]; then
    # What the compositor was told, from the protocol log.
    titles=$(grep -o 'xdg_toplevel@[0-9]*\.set_title(".*")' "$work/err" | sed 's/^[^(]*(//' | sort -u)
    expected=$(printf '%s\n' '"ぴ　こ　ら")' '"３にちょうせん")' | sort -u)
    [ "$titles" = "$expected" ] || fail "toplevel titles were: $titles"
    app_ids=$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id(".*")' "$work/err" | sed 's/^[^(]*(//' | sort -u)
    [ "$app_ids" = '"io.github.pikora")' ] || fail "app ids were: $app_ids"
fi

[ $status -eq 0 ] && echo "wayland-session ($case): passed"
exit $status
