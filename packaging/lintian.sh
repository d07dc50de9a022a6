#!/bin/sh
# Builds the Debian package from the build tree, as `cpack` does, and checks it
# the way Debian does: lintian must find nothing, not even an informational or
# pedantic tag (the package has none, so a new one is news). Also checks
# what lintian leaves alone: that the changelog speaks of this version and that
# the copyright file keeps to the machine-readable format.
#
#   lintian.sh CPACK BUILD_DIR
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 CPACK BUILD_DIR" >&2
    exit 2
fi
cpack=$1
build=$2
for tool in lintian dpkg-deb dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; scripts/install-deps.sh test installs it" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
set -- "$work"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: cpack made no single .deb: $*" >&2; exit 1; }
deb=$1

lintian_status=0
lintian --info --pedantic "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
# Its one notice when run as root is about how it was run, not the package.
grep -v '^running with root privileges is not recommended!$' "$work/lintian" >"$work/tags" || true
if [ $lintian_status -ne 0 ] || [ -s "$work/tags" ]; then
    cat "$work/tags" >&2
    fail "lintian (status $lintian_status)"
fi

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/pikora"

version=$(dpkg-deb -f "$deb" Version)
if [ -f "$doc/changelog.gz" ]; then
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the package $version"
else
    fail "no changelog.gz"
fi

# Paragraphs of "Field: value" lines with indented continuations; a header
# in format 1.0, every Files paragraph with its copyright and licence, and a
# text for every licence named.
if [ -f "$doc/copyright" ]; then
    awk '
        function fault(why) { print "copyright, paragraph " para ": " why; bad = 1 }
        function close_para() {
            if (!lines) return
            if (para == 1) {
                if (field["Format"] != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
                    fault("no Format header of version 1.0")
            } else if ("Files" in field) {
                if (!("Copyright" in field)) fault("Files without Copyright")
                if (!("License" in field)) fault("Files without License")
                else if (!text["License"]) named[field["License"]] = para
            } else if ("License" in field) {
                if (!text["License"]) fault("stand-alone License without its text")
                given[field["License"]] = 1
            } else {
                fault("neither Files nor License")
            }
            delete field; delete text; lines = 0; last = ""
        }
        BEGIN { para = 1 }
        /^$/ { close_para(); if (seen) para++; seen = 0; next }
        /^[ \t]/ {
            if (last == "") fault("continuation line before any field")
            else text[last] = 1
            if ($0 ~ /^[ \t]*$/) fault("blank continuation line: use \".\"")
            seen = 1; next
        }
        /^[A-Za-z][A-Za-z0-9-]*:/ {
            name = substr($0, 1, index($0, ":") - 1)
            value = substr($0, index($0, ":") + 1); sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
            if (name in field) fault("field " name " given twice")
            field[name] = value; last = name; lines++; seen = 1; next
        }
        { fault("not a field: " $0); seen = 1 }
        END {
            close_para()
            for (license in named) if (!(license in given)) { para = named[license]; fault("no text for licence " license) }
            exit bad
        }
    ' "$doc/copyright" || fail "the copyright file is not machine-readable"
else
    fail "no copyright file"
fi

[ $status -eq 0 ] && echo "lintian: $(basename "$deb") is clean"
exit $status
