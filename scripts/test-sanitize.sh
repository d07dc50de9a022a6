#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (the `sanitize` presets) and runs the whole test
# suite with it. Any report fails the run: UB aborts at the first finding
# (-fno-sanitize-recover), leaks are checked at every test's exit, and the
# options live in the test preset so that `ctest --preset sanitize` alone
# behaves the same.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh sanitize

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --log-level=NOTICE --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
