#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs to list the game:
# the program, a valid desktop entry naming it and its icon, valid AppStream metainfo.
# Usage: install_check.sh path/to/build
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.example.FiveGame
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
for file in "$prefix/bin/FiveGame" "$desktop" "$metainfo" "$icon"; do
    [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
[ -x "$prefix/bin/FiveGame" ] || fail "the program is not executable"

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

grep -qx "Exec=FiveGame" "$desktop" || fail "the desktop entry does not start FiveGame"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the installed icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the desktop entry"
echo "installed and valid: bin/FiveGame, $id.desktop, $id.metainfo.xml, $id.svg"
