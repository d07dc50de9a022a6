#!/usr/bin/env bash
# Makes tests/web/node_modules match package-lock.json: `npm ci` when it is
# missing or was installed from another lock file. No driver downloads a
# browser: the tests run Debian's Chromium, WebKitGTK and Firefox ESR.
set -euo pipefail
cd "$(dirname "$0")"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1
for tool in node npm; do
    command -v "$tool" >/dev/null || {
        echo "web tests: '$tool' is missing; run scripts/install-deps.sh test" >&2
        exit 1
    }
done
# One install at a time: runs started together wait for the first, then find
# node_modules ready.
exec 9>.ensure-deps.lock
flock 9
stamp=node_modules/.pikora-lock.sha256
want="$(sha256sum package-lock.json | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ] || [ ! -d node_modules/@playwright/test ] ||
    [ ! -d node_modules/puppeteer-core ] || [ ! -d node_modules/selenium-webdriver ] ||
    [ ! -d node_modules/@sinonjs/fake-timers ]; then
    echo "web tests: npm ci (node $(node --version), npm $(npm --version))"
    npm ci --no-audit --no-fund --loglevel=error
    echo "$want" >"$stamp"
fi
