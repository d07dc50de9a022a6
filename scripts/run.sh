#!/usr/bin/env bash
# Starts the program on the desktop; with no desktop, plays a demo game instead
# and saves screenshots of it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "pikora is a desktop program and needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "Playing a demo game without a display instead; its screenshots:"
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR
        trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    fi
    QT_QPA_PLATFORM=offscreen build/bin/pikora-demo build/demo
    exit 0
fi
exec build/bin/pikora
