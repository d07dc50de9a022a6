#!/usr/bin/env bash
# Fuzzes the reading of answers for SECONDS (default 60), starting from the seed corpus in the tree.
# Exits non-zero on any finding (crash, sanitizer report, wrong reading); the input that caused it is
# kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
case "$seconds" in
    '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac

scripts/install-deps.sh fuzz
cmake --log-level=NOTICE --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

# The fuzzer writes what it learns into its corpus; the seeds in the tree stay as they are.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -R tests/fuzz/corpus/. "$scratch/"
findings=build-fuzz/findings
mkdir -p "$findings"

if ! build-fuzz/bin/fuzz_answer "$scratch" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/"; then
    echo "fuzz: finding kept in $findings/" >&2
    exit 1
fi
