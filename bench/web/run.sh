#!/usr/bin/env bash
# Benchmarks of the browser page in build/site (build it with `make web`):
# transferred size, first paint and CPU per tick in headless Chromium, each
# against its floor. Prints one table; a missed target is a finding, not a failure.
#   bench/web/run.sh [--runs N] [--samples]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../tests/web/ensure-deps.sh"
exec node "$here/bench.mjs" "$@"
