#!/usr/bin/env bash
# The Windows program's figures under wine (bench/README.md explains them):
# the sizes of the exe and its packages, start-up to the menu's first paint
# against a bare Win32 window in the same run, and the game clock over whole
# games. Benchmarks, not tests: the figures are printed, never judged.
#   bench/win32/run.sh [RUNS]     (make bench-windows builds first)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
build=build/windows
bench=$build/bin/pikora_bench_win32.exe
[ -x "$bench" ] || { echo "bench/win32: $bench is missing; 'make bench-windows' builds it" >&2; exit 1; }
export WINEPREFIX=$PWD/$build/wine-prefix
scripts/wine-prefix.sh

if [ "${1:-}" != --inside ]; then
    exec scripts/wine-run.sh --around "$0" --inside "$runs"
fi
runs=$2

median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR + 1) / 2; print (NR % 2) ? v[m] : (v[m - 0.5] + v[m + 0.5]) / 2 }'; }
kib() { echo $(($(stat -c %s "$1") / 1024)); }

echo "Windows program under wine $(wine --version 2>/dev/null | tr -d '\r'), $runs runs each, median"
echo
echo "| figure | value |"
echo "|---|---|"
echo "| pikora.exe, stripped | $(kib $build/bin/pikora.exe) KiB |"
for package in "$build"/packages/pikora-*-win64.zip "$build"/packages/pikora-*-win64.exe "$build"/packages/pikora-*-win64.msi; do
    [ -e "$package" ] && echo "| $(basename "$package") | $(kib "$package") KiB |"
done

# Start-up: the clock is read just before wine starts each program; the
# program reads it once it and its controls have painted. The programs
# alternate, so all see the same machine; the first of each warms the caches
# and is dropped.
startup() { # mode
    local before after
    before=$(date +%s%N)
    after=$(wine "$bench" "$1" 2>/dev/null | tr -d '\r')
    echo $(((after - before) / 1000000))
}
startup bare >/dev/null
startup label >/dev/null
startup controls >/dev/null
startup startup >/dev/null
# a / b to two places, and the median of the values given.
over() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
medianOf() { printf '%s\n' "$@" | median; }
bare=() label=() controls=() menu=() ratio=() labelRatio=() controlsRatio=() controlsOverBare=()
for _ in $(seq "$runs"); do
    b=$(startup bare) l=$(startup label) c=$(startup controls) m=$(startup startup)
    bare+=("$b") label+=("$l") controls+=("$c") menu+=("$m")
    ratio+=("$(over "$m" "$b")") labelRatio+=("$(over "$m" "$l")")
    controlsRatio+=("$(over "$m" "$c")") controlsOverBare+=("$(over "$c" "$b")")
done
echo "| start-up to first paint, bare window | $(medianOf "${bare[@]}") ms |"
echo "| start-up to first paint, the menu | $(medianOf "${menu[@]}") ms |"
echo "| menu / bare, run by run | $(medianOf "${ratio[@]}") |"
# For comparison, as the desktop's floor is: what one line of text costs under wine,
# and what the menu's eleven controls cost when made straight from Win32.
echo "| start-up to first paint, the bare window with one Japanese line | $(medianOf "${label[@]}") ms |"
echo "| menu / that window, run by run | $(medianOf "${labelRatio[@]}") |"
echo "| start-up to first paint, the bare window with the menu's controls | $(medianOf "${controls[@]}") ms |"
echo "| that window / bare, run by run | $(medianOf "${controlsOverBare[@]}") |"
echo "| menu / that window, run by run | $(medianOf "${controlsRatio[@]}") |"

# The game clock: 500 ticks of the toolkit's 60 ms at ふつう and 250 at はやい.
# A game lasts 30 s, so every game of both speeds plays side by side, each a
# process of its own: together they use a fraction of one core. Each prints
# how long it lasted, its CPU time over the game and its ticks.
results=$(mktemp -d)
for speed in normal fast; do
    for run in $(seq "$runs"); do
        wine "$bench" game 3 $speed 2>/dev/null | tr -d '\r' >"$results/$speed-$run" &
    done
done
wait
for speed in normal fast; do
    nominal=$([ $speed = normal ] && echo 30000 || echo 15000)
    m=$(cat "$results/$speed"-* | awk '{ print $1 }' | median)
    tick=$(cat "$results/$speed"-* | awk '{ printf "%.1f\n", $2 * 1000 / $3 }' | median)
    share=$(cat "$results/$speed"-* | awk '{ printf "%.3f\n", $2 * 100 / $1 }' | median)
    echo "| game at $speed (nominal $nominal ms) | $m ms ($(awk -v m="$m" -v n="$nominal" 'BEGIN { printf "%+.2f", (m - n) * 100 / n }') %) |"
    echo "| CPU per tick, game at $speed | $tick us |"
    echo "| CPU share of a running game at $speed | $share % |"
done
rm -rf "$results"
