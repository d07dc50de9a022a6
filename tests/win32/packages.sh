#!/usr/bin/env bash
# Builds the Windows packages of the build tree and takes them as a user would
# under wine: the ZIP unpacks to a program that carries its icon, manifest and
# Japanese version resource; the installer installs silently with a Start-menu
# entry "ぴ　こ　ら" that starts the menu, and its uninstaller takes it all away.
#   packages.sh BUILD-DIR PROBE.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../session/session-common.sh
. "$here/../session/session-common.sh"
require_tools packages.sh cpack unzip makensis wine wineserver Xvfb xprop x86_64-w64-mingw32-windres
build=$1 probe_exe=$2
# Kana in names and text: a UTF-8 locale whatever the caller's, for the tools
# here and for the names wine gives files on the Unix side.
export LC_ALL=C.UTF-8
: "${WINEPREFIX:?packages.sh: WINEPREFIX names the prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT


cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
zip=$(ls "$work"/packages/pikora-*-win64.zip)
installer=$(ls "$work"/packages/pikora-*-win64.exe)

# --- the portable ZIP --------------------------------------------------------
unzip -q "$zip" -d "$work/zip"
check "the ZIP holds one folder with the program and its licence" "LICENSE.txt pikora.exe" \
    "$(cd "$work/zip"/pikora-*-win64 && ls | sort | tr '\n' ' ' | sed 's/ $//')"
exe=$(ls "$work"/zip/pikora-*-win64/pikora.exe)
x86_64-w64-mingw32-windres -i "$exe" -O rc >"$work/resources.rc"
check "version 1.00, Japanese" "1, 0, 0, 0|1, 0, 0, 0|1.00|1.00|0x411, 1200" \
    "$(sed -n 's/^ *FILEVERSION \(.*\)/\1/p; s/^ *PRODUCTVERSION \(.*\)/\1/p; s/.*VALUE "FileVersion", "\(.*\)"/\1/p; s/.*VALUE "ProductVersion", "\(.*\)"/\1/p; s/.*VALUE "Translation", \(.*\)/\1/p' "$work/resources.rc" | tr '\n' '|' | sed 's/|$//')"
check "one icon of 16 and 32 pixels" "020 040" \
    "$(grep -o '"\\[0-9]*\\[0-9]*\\000\\000"' "$work/resources.rc" | sed 's/^"\\\([0-9]*\)\\.*/\1/' | tr '\n' ' ' | sed 's/ $//')"
check "a manifest asking for per-monitor DPI" 1 "$(grep -c 'PerMonitorV2' "$exe" || true)"

# --- the installer, on an X server of its own --------------------------------
start_x_server packages.sh 1024x768
wine wineboot >/dev/null 2>&1 </dev/null

wine "$installer" /S >/dev/null 2>&1 </dev/null
drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/Pikora"
check "installed into Program Files" "LICENSE.txt Uninstall.exe pikora.exe" \
    "$(ls "$installed" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')"
link=$(find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" -name 'ぴ　こ　ら.lnk' 2>/dev/null | head -1)
check "a Start-menu entry ぴ　こ　ら" "ぴ　こ　ら.lnk" "$(basename "${link:-none}")"

# The entry starts the program: its menu shows.
wine start /unix "$link" >/dev/null 2>&1 </dev/null
menu_shown() { wine "$probe_exe" 2>/dev/null | tr -d '\r' | grep -q $'^window\tForm1\tぴ　こ　ら\t'; }
if wait_for menu_shown; then check "the entry starts the menu" yes yes; else check "the entry starts the menu" yes no; fi
wineserver -k 2>/dev/null || true
wine wineboot >/dev/null 2>&1 </dev/null

# The uninstaller runs on from a copy of itself in the temporary folder, so
# wine returns before it is done: it is done when the folder has gone, and
# the Start-menu entry, which it takes after the folder.
wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 </dev/null
uninstalled() { [ ! -e "$installed" ] && [ ! -e "$link" ]; }
wait_for uninstalled || true
check "the uninstaller takes the program away" "" "$(ls "$installed" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
check "and the Start-menu entry" "" "$([ -e "$link" ] && echo "still there")"

[ "$failures" -eq 0 ] || { echo "packages.sh: $failures checks failed" >&2; exit 1; }
echo "packages.sh: all checks passed"
