#!/usr/bin/env bash
# The contract suite on the browser backend: its page (made by `make web`)
# in Debian's headless Chromium, with the test packages of this folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="${1:-$here/../../build/wasm/contract}"
[ -f "$site/contract.js" ] || { echo "contract_web: no suite page in $site: run \"make web\" first" >&2; exit 1; }
"$here/ensure-deps.sh"
cd "$here"
exec node contract.mjs "$site"
