# What both session scripts share: a private folder, the servers they start
# (stopped whatever happens), and waiting for a condition. Sourced, not run.

# require_tools SCRIPT TOOL...: fails with a hint when a tool is missing.
require_tools() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$script: $tool is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
    done
}

work=$(mktemp -d)
chmod 700 "$work"
pids=() # servers to stop on the way out
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        # Children of this shell can be reaped; a daemon that forked off it is waited for.
        wait "$pid" 2>/dev/null || while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done
    rm -rf "$work"
}
trap cleanup EXIT

# waits up to 20 s for CONDITION (a command) to hold
wait_until() {
    local tries=400
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || return 1
        sleep 0.05
    done
}
