#!/usr/bin/env bash
# Runs the benchmarks on a virtual X server, with real windows rather than the
# offscreen platform, and prints one table (bench/README.md explains it).
# Takes a few minutes; `make bench` builds the default preset first. Arguments
# go to pikora_bench, e.g. `scripts/bench.sh --runs 7`.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/bin
for program in pikora_bench bench_bare_window; do
    if [ ! -x "$bin/$program" ]; then
        echo "bench: $bin/$program is missing; 'make bench' builds it" >&2
        exit 1
    fi
done
for tool in xvfb-run dbus-daemon; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench: $tool is missing; scripts/install-deps.sh bench installs it" >&2
        exit 1
    fi
done

# Nothing from the session the script was started from may move the figures:
# not its platform, scaling, input method or session bus.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
    QT_IM_MODULE QT_STYLE_OVERRIDE WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
runtime="$(mktemp -d)"
bus_pid=""
trap '[ -z "$bus_pid" ] || kill "$bus_pid"; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# A desktop has a session bus, so the run has one of its own, for the program
# and the floors alike; it goes with the run.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$runtime/bus" 4>"$runtime/bus.pid"
bus_pid=$(cat "$runtime/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$runtime/bus")
export DBUS_SESSION_BUS_ADDRESS

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$bin/pikora_bench" "$@"
