#!/usr/bin/env bash
# Benchmarks of the browser page in build/site (build it with `make web`):
# transferred size, first paint and CPU per tick (on a computer's window and a
# touch tablet) in headless Chromium, each against its floor, and a whole game
# on the tablet with the CPU slowed six times; then how late each engine of the
# browser suite ends a game that runs out. Prints the tables; a missed target
# is a finding, not a failure.
#   bench/web/run.sh [--runs N] [--samples] [--first-paint]
# (--first-paint: the size and first paint rows alone).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../tests/web/ensure-deps.sh"
node "$here/bench.mjs" "$@"
[[ " $* " == *" --first-paint "* ]] && exit 0
runs=()
[ "${1:-}" = --runs ] && runs=(--runs "$2")
exec node "$here/runout.mjs" "${runs[@]}"
