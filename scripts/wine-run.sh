#!/usr/bin/env bash
# Runs one cross-built program under wine in the prefix of wine-prefix.sh, on
# an X server of its own (never the desktop's), with the Japanese locale;
# every wine process of the prefix ends with it.
#   wine-run.sh PROGRAM.EXE ARGS...   runs the program
#   wine-run.sh --around COMMAND...   runs COMMAND in that session, for a script
#                                     that starts many programs with plain wine
set -euo pipefail
# Kana in names and text: a UTF-8 locale whatever the caller's, for the tools
# here and for the names wine gives files on the Unix side.
export LC_ALL=C.UTF-8
: "${WINEPREFIX:?wine-run.sh: WINEPREFIX names the prefix (made by wine-prefix.sh)}"
[ -e "$WINEPREFIX/.pikora-ready" ] || { echo "wine-run.sh: $WINEPREFIX is not ready; wine-prefix.sh makes it" >&2; exit 1; }
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

# shellcheck source=../tests/session/session-common.sh
. "$(dirname "$0")/../tests/session/session-common.sh"
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
start_x_server wine-run.sh

# The session first, all output to /dev/null, so no service holds our pipes.
wine wineboot >/dev/null 2>&1 </dev/null
if [ "${1:-}" = --around ]; then
    shift
    LOCPATH=$WINEPREFIX/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$@"
else
    LOCPATH=$WINEPREFIX/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$@"
fi
