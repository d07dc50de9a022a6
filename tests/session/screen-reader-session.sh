#!/usr/bin/env bash
# Runs PLAYER (the program with a player, held once the menu and challenge 3
# are on screen) in a session with a bus and the accessibility bus, with a
# screen reader's switch on, and reads what a screen reader hears: every
# control of both windows as the bus exports it, by role and name.
#
#   screen-reader-session.sh PLAYER
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PLAYER" >&2
    exit 2
fi
player=$1
# shellcheck source=session-common.sh
. "$(dirname "$0")/session-common.sh"
require_tools screen-reader-session Xvfb xprop dbus-daemon gdbus
launcher=/usr/libexec/at-spi-bus-launcher
# The names are kana: gdbus prints them only in a UTF-8 locale.
export LC_ALL=C.UTF-8
[ -x "$launcher" ] || { echo "screen-reader-session: $launcher is missing; scripts/install-deps.sh installs it" >&2; exit 1; }

unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE SESSION_MANAGER
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
start_x_server screen-reader-session

dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
on_bus() { gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "$@" >/dev/null 2>&1; }
wait_for on_bus --method org.a11y.Bus.GetAddress
# What a screen reader says as it starts.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null
a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress |
    sed -E "s/^\('(.*)',\)$/\1/")

mkfifo "$work/steps"
PIKORA_PLAYER_HOLD=1 "${keep_gl_driver[@]}" "$player" <"$work/steps" >"$work/player.log" 2>&1 &
program=$!
exec 5>"$work/steps"
wait_for grep -q '^player: ready' "$work/player.log"

at() { gdbus call --address "$a11y" --dest "$1" --object-path "$2" --method "${@:3}"; }
# One line per object, "role: name", indented by depth, from the desktop down.
walk() { # BUS PATH DEPTH
    local role name
    role=$(at "$1" "$2" org.a11y.atspi.Accessible.GetRoleName | sed -E "s/^\('(.*)',\)$/\1/")
    name=$(at "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name |
        sed -E "s/^\(<'(.*)'>,\)$/\1/")
    printf '%*s%s: %s\n' "$3" "" "$role" "$name"
    at "$1" "$2" org.a11y.atspi.Accessible.GetChildren | { grep -oE "'[^']*', (objectpath )?'[^']*'" || true; } |
        sed -E "s/'([^']*)', (objectpath )?'([^']*)'/\1 \3/" |
        while read -r child_bus child; do walk "$child_bus" "$child" $(($3 + 2)) </dev/null; done
}
walk org.a11y.atspi.Registry /org/a11y/atspi/accessible/root 0 >"$work/heard"
echo go >&5
status=0
wait "$program" || status=$?
cat "$work/heard"

# A window as heard: its line (the application's children are the windows)
# and every line under it.
window() { awk -v title="    filler: $1" '/^    [^ ]/ { inside = ($0 == title) } inside' "$work/heard"; }
check "the menu as heard" \
    "$(printf '%s\n' "    filler: ぴ　こ　ら" "      label: ちょうせんするぼたんをおしてね！" \
        "      push button: "{１,２,３,４,５,６,７,８,９}"にちょうせんする" "      push button: おわり")" \
    "$(window ぴ　こ　ら)"
# Challenge 3: every answer box, and every control a child presses.
screen=$(window ３にちょうせん)
check "answer boxes heard" 9 "$(grep -c '^ *text: ３　＋　＝$' <<<"$screen")"
for control in "radio button: ふつう" "radio button: はやい" "push button: スタート" "push button: ストップ" \
    "text: てんすう" "push button: お　わ　り"; do
    check "heard: $control" 1 "$(grep -c "^ *$control\$" <<<"$screen")"
done
check "controls heard without a name" "" "$(grep -E '^ *(push button|radio button|text|check box): $' "$work/heard" || true)"
check "the player's status" 0 "$status"
exit $((failures > 0))
