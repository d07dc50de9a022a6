#!/usr/bin/env bash
# Runs every misuse the contract suite lists, each in a process of its own:
# each must end the program, non-zero, with a message naming what was asked
# for, and the one right request must live. Usage: expect-misuse.sh SUITE [RUNNER...]
# (a runner such as wine goes before the suite).
set -uo pipefail
suite="$1"
shift
runner=("$@")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
list="$("${runner[@]}" "$suite" --misuses)" || { echo "cannot list the misuses" >&2; exit 1; }
while read -r name fate; do
    # The braces keep the shell's own word on the abort out of the log.
    { "${runner[@]}" "$suite" --misuse "$name" >"$tmp/out" 2>"$tmp/err"; } 2>/dev/null
    status=$?
    expect="$(sed -n 's/^expect: //p' "$tmp/out" | tr -d '\r')"
    if [ "$fate" = lives ]; then
        if [ "$status" -ne 0 ] || ! grep -q "^survived: $name" "$tmp/out"; then
            echo "FAIL $name: should live, ended with status $status"; cat "$tmp/err"; failures=$((failures + 1))
        else
            echo "passed $name (lives)"
        fi
    elif [ "$status" -eq 0 ]; then
        echo "FAIL $name: the program went on"; failures=$((failures + 1))
    elif [ -z "$expect" ] || ! grep -qF -- "$expect" "$tmp/err"; then
        echo "FAIL $name: the message does not say $expect:"; cat "$tmp/err"; failures=$((failures + 1))
    else
        echo "passed $name: $(grep -F -- "$expect" "$tmp/err" | head -n1)"
    fi
done <<<"$list"
[ "$failures" -eq 0 ]
