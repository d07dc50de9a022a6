#!/usr/bin/env bash
# Passes when COMMAND fails with LeakSanitizer's report of a leak allocated in
# FUNCTION: proof that the sanitizer run still sees the program's own leaks in
# a session, whatever the session keeps loaded or suppresses.
#
#   expect-leak.sh FUNCTION COMMAND [ARGS...]
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 FUNCTION COMMAND [ARGS...]" >&2
    exit 2
fi
function=$1
shift

output=$("$@" 2>&1)
status=$?
if [ $status -eq 0 ]; then
    echo "$output"
    echo "FAIL: the run passed; its deliberate leak went unreported" >&2
    exit 1
fi
# The report's stack for the leak must name the function that lost it.
if ! awk '/^(Direct|Indirect) leak of/ { inleak = 1 } /^$/ { inleak = 0 } inleak' <<<"$output" | grep -q "in .*$function"; then
    echo "$output"
    echo "FAIL: the run failed (status $status), but no leak report names $function" >&2
    exit 1
fi
echo "expect-leak: the leak in $function was reported (status $status)"
