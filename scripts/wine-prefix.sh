#!/usr/bin/env bash
# Makes the wine prefix the Windows tests run in, once per build tree:
# WINEPREFIX is made if it is not ready yet, and left ready for every test.
#   - Japanese faces: "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" stand for the IPA gothic
#     faces (wine would pick faces without kana or digits otherwise).
#   - marlett.ttf in the prefix's fonts, or the close box shows an "r".
#   - The X11 driver unmanaged: without a window manager each close would wait.
#   - A ja_JP.UTF-8 locale of its own next to the prefix, for wine's command line only.
set -euo pipefail
# Kana in names and text: a UTF-8 locale whatever the caller's, for the tools
# here and for the names wine gives files on the Unix side.
export LC_ALL=C.UTF-8
: "${WINEPREFIX:?wine-prefix.sh: WINEPREFIX names the prefix to make}"
ready=$WINEPREFIX/.pikora-ready
[ -e "$ready" ] && exit 0

for tool in wine wineserver localedef; do
    command -v "$tool" >/dev/null || { echo "wine-prefix.sh: $tool is missing; scripts/install-deps.sh windows installs it" >&2; exit 1; }
done

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
export WINEDEBUG=-all
# No Mono or Gecko: the program needs neither, and asking would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# All output to /dev/null: wine's services inherit it, and a pipe held open
# by them would keep the caller waiting.
wine wineboot --init >/dev/null 2>&1 </dev/null

reg=$(mktemp)
trap 'rm -f "$reg"' EXIT
# regedit wants a .reg file in UTF-16LE for the full-width names.
printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"ＭＳ ゴシック"="IPAGothic"' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' \
    '"MS Gothic"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
    '"Managed"="N"' '' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1 </dev/null
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w

mkdir -p "$WINEPREFIX/locale"
localedef -i ja_JP -f UTF-8 "$WINEPREFIX/locale/ja_JP.UTF-8" 2>/dev/null ||
    [ -e "$WINEPREFIX/locale/ja_JP.UTF-8/LC_CTYPE" ]
touch "$ready"
