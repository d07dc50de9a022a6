#!/bin/sh
# Renders the committed PNG icons from the SVGs next to this script, so that
# building and packaging never need an SVG converter.  Run it after editing an
# SVG and commit the PNGs it writes.
#
# 64 px and up come from the big drawing; 16, 32 and 48 px have their own
# pixel-grid drawings in small/, because the big one turns soft there.
# The Windows icon (packaging/windows/pikora.ico) holds the sizes Windows asks
# for at 100 to 200 % scaling: these, and 20 and 24 px from the 16 px drawing,
# 40 px from the 48 px one; the 256 px image is stored as PNG.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
master="$here/io.github.pikora.svg"

if command -v rsvg-convert >/dev/null 2>&1; then
    render() { # svg size out
        rsvg-convert --width "$2" --height "$2" --format png --output "$3.tmp" "$1"
        finish "$3"
    }
elif command -v convert >/dev/null 2>&1 || command -v magick >/dev/null 2>&1; then
    if command -v magick >/dev/null 2>&1; then im=magick; else im=convert; fi
    # ImageMagick's own SVG renderer (used when it was built without librsvg)
    # fills one pixel past a rect's right and bottom edge, which ruins the
    # pixel-grid 16 and 32 px drawings; check those by eye if it ran.
    echo "render.sh: no rsvg-convert, using $im; check the 16 and 32 px icons" >&2
    render() { # svg size out
        # The SVGs say their size in px at 96 dpi; asking for the density
        # that gives the wanted size renders the vector at that size instead
        # of scaling a bitmap.
        width=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$1")
        density=$(awk -v s="$2" -v w="$width" 'BEGIN { printf "%.4f", 96 * s / w }')
        "$im" -background none -density "$density" "$1" \
            -resize "$2x$2!" "png32:$3.tmp"
        finish "$3"
    }
else
    echo "render.sh: needs rsvg-convert or ImageMagick" >&2
    exit 1
fi

# Same bytes for the same drawing: no timestamps or converter notes, so that
# re-running the script shows no change in git unless the drawing changed.
finish() {
    if command -v convert >/dev/null 2>&1; then
        convert "$1.tmp" -strip -define png:exclude-chunks=date,time "png32:$1"
        rm -f "$1.tmp"
    else
        mv "$1.tmp" "$1"
    fi
}

for size in 16 32 48 64 128 256; do
    case $size in
        16 | 32 | 48) svg="$here/small/io.github.pikora-$size.svg" ;;
        *) svg=$master ;;
    esac
    dir="$here/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    render "$svg" "$size" "$dir/io.github.pikora.png"
    echo "$dir/io.github.pikora.png"
done

# The Windows icon, from the same drawings; ImageMagick writes its 256 px image as PNG.
if command -v convert >/dev/null 2>&1; then im=convert; else im=magick; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
render "$here/small/io.github.pikora-16.svg" 20 "$tmp/20.png"
render "$here/small/io.github.pikora-16.svg" 24 "$tmp/24.png"
render "$here/small/io.github.pikora-48.svg" 40 "$tmp/40.png"
icon() { echo "$here/hicolor/${1}x$1/apps/io.github.pikora.png"; }
ico="$here/../windows/pikora.ico"
"$im" "$(icon 16)" "$tmp/20.png" "$tmp/24.png" "$(icon 32)" "$tmp/40.png" "$(icon 48)" "$(icon 64)" "$(icon 256)" "$ico"
echo "$ico"
