#!/usr/bin/env bash
# Plays the built page (build/site) in the engines named, each through its own
# driver with Debian's browser: chromium, webkit, firefox (default: all three).
# Installs the pinned test packages when they are missing or the lock file has
# changed; the test run serves the site itself on a free port of 127.0.0.1 and
# starts the X display WebKit needs. Exits non-zero when any test fails. Extra
# arguments go to Playwright's runner, e.g.
#   tests/web/run.sh webkit cases/game.test.mjs -g "runs out"
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engines=chromium,webkit,firefox
case "${1:-}" in
    chromium | webkit | firefox | *,*) engines=$1; shift ;;
esac
"$here/ensure-deps.sh"
cd "$here"
# Nothing of the desktop the suite runs in reaches the browsers.
unset WAYLAND_DISPLAY
# Nor its locale: the cases tell a face the machine has from the engine's
# generic faces, and in a Japanese locale fontconfig gives every generic face
# the one Japanese face there is.
unset LANGUAGE
export LANG=C.UTF-8 LC_ALL=C.UTF-8
[[ ",$engines," == *,webkit,* ]] && unset DISPLAY
set +e
PIKORA_ENGINES=$engines node node_modules/@playwright/test/cli.js test --config playwright.config.mjs "$@"
status=$?
set -e
if [ "$status" -eq 0 ]; then
    echo "web ($engines): PASSED (every browser test of build/site)"
else
    echo "web ($engines): FAILED (exit status $status; the list above names each failure)"
fi
exit "$status"
