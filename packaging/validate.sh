#!/bin/sh
# Checks the desktop entry and the AppStream metainfo the way software centres
# and distributions will, so that a broken file fails here and not in review.
#
#   validate.sh DESKTOP METAINFO [CMAKE BUILD_DIR COMPONENT]
#
# With the last three, the component is also installed into a scratch tree
# and the tree is checked as a whole: that finds a desktop entry or icon the
# install rules forgot, which the files on their own cannot show.
set -eu

if [ $# -ne 2 ] && [ $# -ne 5 ]; then
    echo "usage: $0 DESKTOP METAINFO [CMAKE BUILD_DIR COMPONENT]" >&2
    exit 2
fi

desktop=$1
metainfo=$2
dfv=${DESKTOP_FILE_VALIDATE:-desktop-file-validate}
asc=${APPSTREAMCLI:-appstreamcli}
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# desktop-file-validate exits 0 on warnings; a warning is still a fault here.
if out=$("$dfv" "$desktop" 2>&1); then
    case $out in
        *error:* | *warning:*) fail "desktop-file-validate $desktop"; echo "$out" >&2 ;;
        *) [ -n "$out" ] && echo "$out" ;;
    esac
else
    fail "desktop-file-validate $desktop"
    echo "$out" >&2
fi

# --strict fails on warnings and infos; the pedantic hints are shown, not fatal.
"$asc" validate --no-net --strict --pedantic --explain "$metainfo" ||
    fail "appstreamcli validate $metainfo"

# The metainfo must name this desktop entry, or software centres show no
# launcher for it.
id=$(basename "$desktop")
grep -q "<launchable type=\"desktop-id\">$id</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $id"

if [ $# -eq 5 ]; then
    cmake=$3
    build=$4
    component=$5
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    if "$cmake" --install "$build" --prefix "$root/usr" --component "$component" >/dev/null; then
        "$asc" validate-tree --no-net --strict --pedantic --explain "$root" ||
            fail "appstreamcli validate-tree on the installed $component files"
        icon=$(sed -n 's/^Icon=//p' "$desktop")
        for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
            [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] ||
                fail "no $size icon $icon.png installed"
        done
        [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
            fail "no scalable icon $icon.svg installed"
    else
        fail "cmake --install of component $component"
    fi
fi

[ $status -eq 0 ] && echo "packaging files are valid"
exit $status
