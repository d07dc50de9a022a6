#!/bin/sh
# Builds the MSI from the configured pikora.wxs at a given version. wixl finds
# the files by the names the .wxs gives them, in the folder it runs in; it
# writes the tables in Western European characters only, so the database is
# then set to the Japanese code page and each JA:tag replaced by its text.
#   msi.sh PIKORA.WXS TEXTS.TSV VERSION OUT.MSI PIKORA.EXE LICENSE PIKORA.ICO
set -eu
wxs=$1 texts=$2 version=$3 out=$4 exe=$5 licence=$6 icon=$7
for tool in wixl msibuild msiinfo; do
    command -v $tool >/dev/null || { echo "msi.sh: $tool is missing; scripts/install-deps.sh windows installs it" >&2; exit 1; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/pikora.exe"
cp "$licence" "$stage/LICENSE.txt"
cp "$icon" "$stage/pikora.ico"
cp "$wxs" "$stage/pikora.wxs"
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
rm -f "$out"
# wixl notes a few table entries it leaves empty; only a failure matters.
(cd "$stage" && wixl -a x64 -D Version="$version" -o "$stage/pikora.msi" pikora.wxs 2>"$stage/log") ||
    { cat "$stage/log" >&2; exit 1; }

printf '\r\n\r\n932\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
(cd "$stage" && msibuild pikora.msi -i _ForceCodepage.idt)
grep -v '^#' "$texts" | while IFS="$(printf '\t')" read -r tag text; do
    for column in Property.Value Shortcut.Name LaunchCondition.Description; do
        table=${column%.*} field=${column#*.}
        msibuild "$stage/pikora.msi" -q "UPDATE \`$table\` SET \`$field\` = '$text' WHERE \`$field\` = 'JA:$tag'"
    done
done
# (The string pool keeps the tags; the tables are what count.)
if for table in Property Shortcut LaunchCondition; do msiinfo export "$stage/pikora.msi" $table; done | grep -q 'JA:'; then
    echo "msi.sh: a JA: tag of $wxs has no text in $texts" >&2
    exit 1
fi
mv "$stage/pikora.msi" "$out"
