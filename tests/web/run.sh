#!/usr/bin/env bash
# Plays the built page (build/site) in headless Chromium with Playwright.
# Installs the pinned test packages when they are missing or the lock file has
# changed, serves the site itself on a free port of 127.0.0.1 for the run, and
# exits non-zero when any test fails. Extra arguments go to Playwright, e.g.
#   tests/web/run.sh cases/game.test.mjs -g "runs out"
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/ensure-deps.sh"
cd "$here"
set +e
node node_modules/@playwright/test/cli.js test --config playwright.config.mjs "$@"
status=$?
set -e
if [ "$status" -eq 0 ]; then
    echo "web_browser: PASSED (every browser test of build/site)"
else
    echo "web_browser: FAILED (Playwright exit status $status; the list above names each failure)"
fi
exit "$status"
