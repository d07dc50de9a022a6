#!/usr/bin/env bash
# Runs PLAYER (the program with a player that ends it through おわり) on an X
# server of its own where no session bus runs, as on a bare machine or a
# kiosk, under strace -f; then checks that the program left nothing behind: it
# ran no other program (dbus-launch above all), wrote no file, and every
# process it started ended with it.
#
#   no-bus-session.sh PLAYER
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PLAYER" >&2
    exit 2
fi
player=$1
# shellcheck source=session-common.sh
. "$(dirname "$0")/session-common.sh"
require_tools no-bus-session Xvfb xprop strace

unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE SESSION_MANAGER
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

start_x_server no-bus-session

# LeakSanitizer cannot look for leaks in a traced process; the other sessions
# of a sanitizer run look for them.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

# Every process the program starts is followed, each into a file of its own
# (trace.PID), with every call that names a file and the end of the process.
trace="$work/trace"
"${keep_gl_driver[@]}" strace -ff -q -o "$trace" -e trace=process,%file -- "$player" >"$work/player.log" 2>&1 &
tracer=$!
program=""
started() { program=$(grep -lF "execve(\"$player\"" "$trace".* 2>/dev/null | head -n 1) && [ -n "$program" ]; }
ended() { grep -Eq '^\+\+\+ (exited|killed)' "$program"; }
# Processes that were seen and have not ended.
alive() {
    local file
    for file in "$trace".*; do
        grep -Eq '^\+\+\+ (exited|killed)' "$file" || echo "${file##*.}"
    done
}
everyone_ended() { [ -z "$(alive)" ]; }

wait_for started
wait_for ended
if ! wait_until everyone_ended; then
    for pid in $(alive); do
        echo "FAIL: a process outlived the program: $(ps -o pid=,args= -p "$pid" || echo "$pid")" >&2
        kill -KILL "$pid" 2>/dev/null || true
    done
    failures=$((failures + 1))
fi
status=0
wait "$tracer" || status=$?
cat "$work/player.log"
check "the program's status" 0 "$status"
check "the player's last step" "player: おわり" "$(grep '^player:' "$work/player.log" | tail -n 1)"

calls() { cat "$trace".*; }
# The program's own start is the one program run, or even tried.
check "programs run besides the program" "" \
    "$(calls | grep -E '^execve(at)?\(' | grep -vF "execve(\"$player\"" | sed -E 's/^execve(at)?\("([^"]*)".*/\2/' || true)"
# No file opened for writing, made, renamed, linked or removed; /dev/null aside.
written=$(calls | grep -E '^(open|openat|openat2|creat)\(' | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC' |
    grep -v '"/dev/null"' | grep -v '= -1 ' || true)
changed=$(calls | grep -E '^(mkdir|mkdirat|mknod|mknodat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|truncate|chmod|fchmodat)\(.*\) *= 0$' || true)
check "files written" "" "$written"
check "files made, moved or removed" "" "$changed"
check "what the home and runtime folders hold" "" "$(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1)"
exit $((failures > 0))
