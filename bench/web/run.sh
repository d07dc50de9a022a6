#!/usr/bin/env bash
# Benchmarks of the browser page in build/site (build it with `make web`):
# transferred size, first paint and CPU per tick (on a computer's window and a
# touch tablet) in headless Chromium, each against its floor, and a whole game
# on the tablet with the CPU slowed six times; then how late each engine of the
# browser suite ends a game that runs out, and the CPU per tick of a game in
# WebKit and Firefox against the same floor. Prints the tables; a missed target
# is a finding, not a failure.
#   bench/web/run.sh [--runs N] [--samples]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../tests/web/ensure-deps.sh"
node "$here/bench.mjs" "$@"
runs=()
[ "${1:-}" = --runs ] && runs=(--runs "$2")
node "$here/runout.mjs" "${runs[@]}"
# Chromium's figure is bench.mjs's, from its own protocol.
exec node "$here/engines-tick.mjs" "${runs[@]}" webkit firefox
