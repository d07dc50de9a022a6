#!/usr/bin/env bash
# Starts the program when there is a desktop session to show it on.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "pikora is a desktop program: it needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "Run 'make run' from a terminal inside your desktop, or try: xvfb-run -a make run" >&2
    exit 1
fi
exec build/bin/pikora
