#!/usr/bin/env bash
# Runs COMMAND under a real Japanese input method: a virtual X server, a
# session bus, fcitx5 with mozc, and COMMAND with Qt's fcitx input context.
# Mozc will not run as root: as root, the bus, the input method and COMMAND
# run as an unprivileged user, COMMAND copied where that user can reach it;
# otherwise as the caller. Either way with a fresh home and nothing else of
# the caller's environment. Everything is stopped afterwards,
# whatever happens: by its pid, and what mozc and fcitx5 start on their own by
# the session's mark in their environment. Exits with the command's status.
#
#   ime-session.sh COMMAND [ARGS...]
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
# shellcheck source=session-common.sh
. "$(dirname "$0")/session-common.sh"
require_tools ime-session Xvfb xprop dbus-daemon fcitx5 fcitx5-remote xdotool

if [ "$(id -u)" -eq 0 ]; then
    require_tools ime-session setpriv
    user=nobody
    group=$(id -gn "$user")
    become=(setpriv --reuid="$user" --regid="$group" --clear-groups --reset-env --)
else
    user=$(id -un)
    become=(env -i)
fi
session_mark="PIKORA_IME_SESSION=$work"
# Every process of the session, found by the mark it inherits.
session_pids() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        if grep -qzxF "$session_mark" "$environ" 2>/dev/null; then
            environ=${environ#/proc/}
            echo "${environ%/environ}"
        fi
    done
}
stop_session() {
    local pid
    for pid in $(session_pids); do kill "$pid" 2>/dev/null || true; done
    wait_until test -z "$(session_pids)" || for pid in $(session_pids); do kill -9 "$pid" 2>/dev/null || true; done
    cleanup
}
trap stop_session EXIT

# The unprivileged user's own folders, their parents reachable.
chmod 711 "$work"
home="$work/home"
mkdir -p "$home/.config/fcitx5/conf" "$home/.cache" "$home/.local/share" "$work/runtime"
# One group: the keyboard and mozc; mozc is what "on" switches to.
cat >"$home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
chmod 700 "$work/runtime"

# Nothing of the session the test runs in may reach the input method or the
# program, but a sanitizer build's options.
sanitizer_options=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!name:-}" ]; then sanitizer_options+=("$name=${!name}"); fi
done

if [ "$(id -u)" -eq 0 ]; then
    # The build tree may lie in a folder only root can enter (a 0700 home, a
    # mktemp -d folder): the program, and the leak suppressions a sanitizer
    # run names, are copied beside the home.
    mkdir "$work/bin"
    cp "$1" "$work/bin/"
    program=("$work/bin/$(basename "$1")" "${@:2}")
    for i in "${!sanitizer_options[@]}"; do
        if [[ ${sanitizer_options[$i]} =~ ^([^=]*=|.*:)suppressions=([^:]*)(.*)$ ]]; then
            cp "${BASH_REMATCH[2]}" "$work/bin/lsan.supp"
            sanitizer_options[$i]="${BASH_REMATCH[1]}suppressions=$work/bin/lsan.supp${BASH_REMATCH[3]}"
        fi
    done
    chmod -R a+rX "$work/bin"
    chown -R "$user:$group" "$home" "$work/runtime"
else
    program=("$@")
fi

start_x_server ime-session

as_user() {
    "${become[@]}" \
        env "$session_mark" HOME="$home" USER="$user" LOGNAME="$user" PATH="$PATH" LANG=C.UTF-8 \
        DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
        ${bus:+DBUS_SESSION_BUS_ADDRESS="$bus"} "${sanitizer_options[@]}" "$@"
}

bus=
as_user dbus-daemon --session --fork --print-address=1 >"$work/bus" 2>"$work/bus.log"
if ! wait_until grep -q . "$work/bus"; then
    echo "ime-session: the session bus did not start" >&2
    cat "$work/bus.log" >&2
    exit 1
fi
bus=$(head -n1 "$work/bus")

as_user fcitx5 \
    >"$work/fcitx5.log" 2>&1 &
pids+=($!)
# fcitx5-remote speaks to it on the bus: until it owns its name there, nothing does.
fcitx_up() { as_user fcitx5-remote >/dev/null 2>&1; }
if ! wait_until fcitx_up; then
    echo "ime-session: fcitx5 did not take its bus name" >&2
    cat "$work/fcitx5.log" >&2
    exit 1
fi

status=0
# Qt uses its compose context unless told otherwise.
as_user QT_IM_MODULE=fcitx QT_QPA_PLATFORM=xcb "${program[@]}" || status=$?
[ $status -eq 0 ] || { echo "--- fcitx5 log" >&2; cat "$work/fcitx5.log" >&2; }
exit $status
