#!/usr/bin/env bash
# Takes the Windows packages of the build tree as a user or an IT department
# would under wine: the ZIP unpacks to a program that carries its icon of eight
# sizes, its manifest, its Japanese version resource and the oldest Windows it
# runs on; the installer installs silently for me (HKCU, %LOCALAPPDATA%) and
# for everyone (HKLM, Program Files) with one Start-menu shortcut and an Apps
# entry as Windows expects; the MSI installs, upgrades over itself and
# uninstalls. Every uninstall leaves the registry and the disk as they were,
# and on a Windows older than 7 neither installer installs.
#   packages.sh BUILD-DIR PROBE.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../session/session-common.sh
. "$here/../session/session-common.sh"
require_tools packages.sh cpack unzip wine wineserver winepath Xvfb xprop iconv wixl msibuild msiinfo \
    x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump
build=$1 probe_exe=$2
# Kana in names and text: a UTF-8 locale whatever the caller's, for the tools
# here and for the names wine gives files on the Unix side (with none, the
# Start-menu shortcut's kana name is lost).
export LC_ALL=C.UTF-8
: "${WINEPREFIX:?packages.sh: WINEPREFIX names the prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
zip=$(ls "$work"/packages/pikora-*-win64.zip)
installer=$(ls "$build"/packages/pikora-*-win64.exe)
msi=$(ls "$build"/packages/pikora-*-win64.msi)
joined() { tr '\n' ' ' | sed 's/ $//'; }

# --- the portable ZIP --------------------------------------------------------
unzip -q "$zip" -d "$work/zip"
check "the ZIP holds one folder with the program and its licence" "LICENSE.txt pikora.exe" \
    "$(cd "$work/zip"/pikora-*-win64 && ls | sort | joined)"
exe=$(ls "$work"/zip/pikora-*-win64/pikora.exe)
x86_64-w64-mingw32-windres -i "$exe" -O rc >"$work/resources.rc"
check "version 1.00, Japanese" "1, 0, 0, 0|1, 0, 0, 0|1.00|1.00|0x411, 1200" \
    "$(sed -n 's/^ *FILEVERSION \(.*\)/\1/p; s/^ *PRODUCTVERSION \(.*\)/\1/p; s/.*VALUE "FileVersion", "\(.*\)"/\1/p; s/.*VALUE "ProductVersion", "\(.*\)"/\1/p; s/.*VALUE "Translation", \(.*\)/\1/p' "$work/resources.rc" | tr '\n' '|' | sed 's/|$//')"
# windres writes the kana as \x escapes: U+3074 ぴ, U+3000, U+3053 こ, U+3089 ら.
name='L"\x3074\x3000\x3053\x3000\x3089"'
check "the description and product are ぴ　こ　ら, with publisher and copyright" \
    "CompanyName \"Pikora developers\"|FileDescription $name|LegalCopyright L\"\\251 2026 Pikora developers\"|ProductName $name" \
    "$(sed -n 's/.*VALUE "\(CompanyName\|FileDescription\|LegalCopyright\|ProductName\)", \(.*\)/\1 \2/p' "$work/resources.rc" | tr '\n' '|' | sed 's/|$//')"
# The icon group: "width height colours reserved" (0 for 256) for each image;
# and each image's first word: 0x28 for a bitmap's header, "\x89PNG" for a PNG.
check "an icon of 16, 20, 24, 32, 40, 48, 64 and 256 pixels" "020 024 030 040 050 060 100 000" \
    "$(grep -o '"\\[0-9]*\\[0-9]*\\000\\000", 1, 32' "$work/resources.rc" | sed 's/^"\\\([0-9]*\)\\.*/\1/' | joined)"
check "its 256 px image a PNG, the others bitmaps" "7 bitmaps 1 PNG" \
    "$(awk '/RT_ICON/ { getline; getline; sub(/,$/, "", $1); print $1 }' "$work/resources.rc" | sort | uniq -c |
        awk '{ print $1, ($2 == "0x28L" ? "bitmaps" : $2 == "0x474e5089L" ? "PNG" : $2) }' | joined)"
check "a manifest asking for per-monitor DPI" 1 "$(grep -c 'PerMonitorV2' "$exe" || true)"
check "the header names Windows 7 as the oldest" "6 1 6 1" \
    "$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^Major(OSystem|Subsystem)Version|^Minor(OSystem|Subsystem)Version/ { print $2 }' | joined)"

# --- the installers, on an X server of their own ------------------------------
start_x_server packages.sh 1024x768
wine wineboot >/dev/null 2>&1 </dev/null
drive_c=$WINEPREFIX/drive_c
winpath() { winepath -w "$1" 2>/dev/null; }
local_app_data=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
everyone_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
my_menu=$(winepath -u "$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)/Microsoft/Windows/"Start Menu"/Programs

# What the registry and the disk hold, where installers write: the names of
# the keys under HKLM\Software (a vendor's key), the Apps entries and
# Windows Installer's records, all of HKCU\Software; every file's path
# (wine's own logs and caches aside).
state() {
    local key
    wine reg query 'HKLM\Software' 2>/dev/null </dev/null | tr -d '\r' | grep '^HKEY'
    for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer' 'HKLM\Software\Classes\Installer' \
        'HKCU\Software'; do
        # A fresh prefix has no installer keys before the first msiexec.
        wine reg export "$key" "$(winpath "$work/hive.reg")" /y >/dev/null 2>&1 </dev/null || continue
        iconv -f UTF-16 -t UTF-8 "$work/hive.reg" | tr -d '\r' | grep '^\[' || true
    done
    (cd "$drive_c" && find . ! -path './windows/temp*' ! -path './users/*/Temp*' ! -path './windows/Installer/*.tmp' | sort)
}
state >"$work/before"
# Windows has its installer service's own keys and folder from the start; a
# fresh wine prefix makes them, empty, at the first msiexec and keeps them. They
# alone are passed over, never what lies below them.
installer_service='^(\[HKEY_LOCAL_MACHINE\\Software\\Classes\\Installer(\\(Features|Products|UpgradeCodes))?\]'
installer_service+='|\[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer(\\UpgradeCodes|\\UserData(\\S-1-5-18(\\(Components|Products))?)?)?\]'
installer_service+='|\./windows/Installer)$'
left_behind() {
    state >"$work/after"
    diff "$work/before" "$work/after" | sed -n 's/^[<>] //p' | { grep -Ev "$installer_service" || true; } | head -5 | joined
}

# the values of a registry key, one "name=value" a line (REG_DWORD as dword:N)
key_values() {
    wine reg export "$1" "$(winpath "$work/key.reg")" /y >/dev/null 2>&1 </dev/null || return 0
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r' | sed -n 's/^"\([^"]*\)"=\(.*\)$/\1=\2/p'
}
entry_values() { key_values "$1" | grep -E '^(DisplayName|DisplayVersion|Publisher|NoModify|NoRepair)=' | sort | joined; }
nsis_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Pikora'
uninstall_keys() { key_values "$1" >/dev/null; wine reg query "$1" 2>/dev/null | tr -d '\r' | grep -c '\\Uninstall\\' || true; }

menu_shown() { wine "$probe_exe" 2>/dev/null | tr -d '\r' | grep -q $'^window\tForm1\tぴ　こ　ら\t'; }
# The Start-menu shortcuts under one folder, as paths below it.
shortcuts() { (cd "$1" 2>/dev/null && find . -name '*.lnk' | sed 's|^\./||' | sort | joined); }

# The NSIS uninstaller runs on from a copy of itself in the temporary folder
# (~nsuN.tmp\Un.exe), so wine returns before it is done: it is done when
# that copy, in this prefix, has ended.
uninstaller_running() {
    local pid
    for pid in $(pgrep -f '\\~nsu[^\\]*\.tmp\\Un\.exe' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
uninstalled() { ! uninstaller_running; }
# (wine returns once the copy has started)
uninstall_nsis() { # folder mode
    wine "$1/Uninstall.exe" /S "/$2" >/dev/null 2>&1 </dev/null
    wait_for uninstalled || true
}

# --- the installer, for me -----------------------------------------------------
check "the installer runs for whoever starts it, asking an administrator only" 1 \
    "$(grep -c 'level="highestAvailable"' "$installer" || true)"
wine "$installer" /S /CurrentUser >/dev/null 2>&1 </dev/null
mine="$local_app_data/Programs/Pikora"
check "for me: into %LOCALAPPDATA%\\Programs\\Pikora" "LICENSE.txt Uninstall.exe pikora.exe" \
    "$(ls "$mine" 2>/dev/null | sort | joined)"
check "for me: one Start-menu shortcut, no folder" "ぴ　こ　ら.lnk" "$(shortcuts "$my_menu")"
check "for me: no other shortcut (none for everyone, none on the desktop)" 1 \
    "$(find "$drive_c" -name 'ぴ　こ　ら.lnk' | wc -l)"
check "for me: the entry in Apps, under HKCU" \
    "DisplayName=\"ぴ　こ　ら\" DisplayVersion=\"1.00\" NoModify=dword:00000001 NoRepair=dword:00000001 Publisher=\"Pikora developers\"" \
    "$(entry_values "HKCU\\$nsis_key")"
values=$(key_values "HKCU\\$nsis_key")
mine_win=$(winpath "$mine")
check "for me: its icon, place, size and silent uninstall" \
    "DisplayIcon=\"${mine_win//\\/\\\\}\\\\pikora.exe,0\" EstimatedSize=yes InstallLocation=\"${mine_win//\\/\\\\}\" QuietUninstallString=/CurrentUser /S" \
    "$(echo "$values" | sed -n 's/^\(DisplayIcon=.*\|InstallLocation=.*\)$/\1/p; s/^EstimatedSize=dword:0*[1-9a-f].*/EstimatedSize=yes/p; s/^QuietUninstallString=.*Uninstall\.exe\\" \(.*\)"$/QuietUninstallString=\1/p' | sort | joined)"
check "for me: nothing for everyone" 0 "$(uninstall_keys "HKLM\\$nsis_key")"

# The shortcut starts the program: its menu shows.
wine start /unix "$my_menu/ぴ　こ　ら.lnk" >/dev/null 2>&1 </dev/null
if wait_for menu_shown; then check "the shortcut starts the menu" yes yes; else check "the shortcut starts the menu" yes no; fi
wineserver -k 2>/dev/null || true
wine wineboot >/dev/null 2>&1 </dev/null

uninstall_nsis "$mine" CurrentUser
check "for me: the uninstaller leaves nothing behind" "" "$(left_behind)"

# --- the installer, for everyone ----------------------------------------------
wine "$installer" /S /AllUsers >/dev/null 2>&1 </dev/null
everyone="$drive_c/Program Files/Pikora"
check "for everyone: into Program Files" "LICENSE.txt Uninstall.exe pikora.exe" \
    "$(ls "$everyone" 2>/dev/null | sort | joined)"
check "for everyone: one Start-menu shortcut, no folder" "ぴ　こ　ら.lnk" "$(shortcuts "$everyone_menu")"
check "for everyone: the entry in Apps, under HKLM" \
    "DisplayName=\"ぴ　こ　ら\" DisplayVersion=\"1.00\" NoModify=dword:00000001 NoRepair=dword:00000001 Publisher=\"Pikora developers\"" \
    "$(entry_values "HKLM\\$nsis_key")"
uninstall_nsis "$everyone" AllUsers
check "for everyone: the uninstaller leaves nothing behind" "" "$(left_behind)"

# --- the MSI, for the whole machine -------------------------------------------
msi_entries() { # the Apps entries the MSI made, as "name version"
    local key
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | tr -d '\r' |
        grep -o '\\Uninstall\\{[^}]*}$' | while read -r key; do
        key_values "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion$key" |
            sed -n 's/^DisplayName="\(.*\)"$/\1/p; s/^DisplayVersion="\(.*\)"$/\1/p' | joined
    done | joined
}
wine msiexec /i "$(winpath "$msi")" /qn >/dev/null 2>&1 </dev/null
check "the MSI installs into Program Files" "LICENSE.txt pikora.exe" "$(ls "$everyone" 2>/dev/null | sort | joined)"
check "the MSI's entry in Apps" "ぴ　こ　ら 1.0.0" "$(msi_entries)"
# (wine puts it under the user's Start menu; Windows under everyone's)
check "the MSI's Start-menu shortcut" "ぴ　こ　ら.lnk" "$(shortcuts "$everyone_menu")$(shortcuts "$my_menu")"
check "the MSI's entry has the icon and no change or repair" "ARPNOMODIFY=1 ARPNOREPAIR=1 ARPPRODUCTICON=pikora.ico" \
    "$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 ~ /^ARP/ { print $1 "=" $2 }' | sort | joined)"

# A later version, from the same description: it replaces the first.
cmake_tree=$build/packaging/windows
"$here/../../packaging/windows/msi.sh" "$cmake_tree/pikora.wxs" "$cmake_tree/msi-texts.tsv" 1.0.1 "$work/later.msi" \
    "$build/bin/pikora.exe" "$here/../../LICENSE" "$here/../../packaging/windows/pikora.ico"
wine msiexec /i "$(winpath "$work/later.msi")" /qn >/dev/null 2>&1 </dev/null
check "a later MSI upgrades it: one entry, the later version" "ぴ　こ　ら 1.0.1" "$(msi_entries)"
check "the program is still there" "LICENSE.txt pikora.exe" "$(ls "$everyone" 2>/dev/null | sort | joined)"
wine msiexec /x "$(winpath "$work/later.msi")" /qn >/dev/null 2>&1 </dev/null
check "msiexec /x leaves nothing behind" "" "$(left_behind)"

# --- on Windows older than 7 -------------------------------------------------
# wine says it is Vista for a while (the prefix is shared: taken back whatever
# happens); both installers refuse, and install nothing.
pretend_vista() { # add /d vista | delete
    local action=$1
    shift
    wine reg "$action" 'HKCU\Software\Wine' /v Version "$@" /f >/dev/null 2>&1 </dev/null
}
trap 'pretend_vista delete || true; wineserver -k 2>/dev/null || true; cleanup' EXIT
pretend_vista add /d vista
status=0
wine "$installer" /S /CurrentUser >/dev/null 2>&1 </dev/null || status=$?
check "on Vista the installer refuses" "refused" "$([ "$status" -ne 0 ] && echo refused || echo "exit status 0")"
status=0
wine msiexec /i "$(winpath "$msi")" /qn >/dev/null 2>&1 </dev/null || status=$?
# 1603, a failed launch condition, as a process's status of 8 bits: 67
check "on Vista the MSI refuses" 67 "$status"
pretend_vista delete
check "and neither installs anything" "" "$(left_behind)"

[ "$failures" -eq 0 ] || { echo "packages.sh: $failures checks failed" >&2; exit 1; }
echo "packages.sh: all checks passed"
