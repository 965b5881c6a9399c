#!/usr/bin/env bash
# The Debian package, made from the build tree: the files a desktop needs, dependencies that
# cover every library the program links and the platform plugin it loads, no lintian error or
# warning, and the unpacked program opening its window on a virtual screen.
# Usage: package_check.sh path/to/build   (starts its own X server)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xgame.sh"
build=$(realpath "$1")
harness_init

# The package's folders take their modes from the umask, as in scripts/package.
umask 022
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
package=$(dpkg-deb -f "$deb" Package)
echo "built $(basename "$deb")"

# Each file with the mode it must have.
id=org.example.FiveGame
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$work/contents"
for entry in \
    "-rwxr-xr-x ./usr/bin/FiveGame" \
    "-rw-r--r-- ./usr/share/applications/$id.desktop" \
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "-rw-r--r-- ./usr/share/metainfo/$id.metainfo.xml" \
    "-rw-r--r-- ./usr/share/man/man6/FiveGame.6.gz" \
    "-rw-r--r-- ./usr/share/doc/$package/copyright" \
    "-rw-r--r-- ./usr/share/doc/$package/changelog.gz"; do
    grep -qxF -- "$entry" "$work/contents" || fail "not in the package: $entry"
done

# Lists the package names of a relationship field, one per line, alternatives joined by "|".
names() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/[[:space:]]//g'; }
names Depends >"$work/depends"
names Recommends >"$work/recommends"
# The package that holds a file, as dpkg knows it (paths through /lib resolved first).
owner() { dpkg -S "$(readlink -f "$1")" | sed -E 's/[:,].*//'; }

dpkg -x "$deb" "$work/root"
program=$work/root/usr/bin/FiveGame
grep -q ', stripped' <<<"$(file "$program")" || fail "the program is not stripped"

# What dpkg-shlibdeps found: every Qt library the program links, at a minimum version.
qt_libraries=$(readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(libQt6[^]]*)\]/\1/p')
[ -n "$qt_libraries" ] || fail "the program links no Qt library"
for name in $qt_libraries; do
    library=$(ldd "$program" | awk -v name="$name" '$1 == name { print $3 }')
    needed=$(owner "$library")
    grep -qE "(^|, )$needed \(>= " <<<"$(dpkg-deb -f "$deb" Depends)" ||
        fail "Depends names no version of $needed, which holds $library"
done
grep -qx 'fonts-wqy-microhei|fonts-wqy-zenhei|fonts-noto-cjk' "$work/depends" ||
    fail "Depends names no CJK font: $(paste -sd' ' "$work/depends")"
grep -qx 'qt6-translations-l10n' "$work/recommends" ||
    fail "Recommends names no Qt translations"
grep -qx 'qt6-wayland' "$work/recommends" || fail "Recommends names no Wayland platform plugin"

# The changelog's latest entry is this version.
zcat "$work/root/usr/share/doc/$package/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest entry is $logged, the package $(dpkg-deb -f "$deb" Version)"

lintian --fail-on error,warning "$deb" || fail "lintian reports the above"
echo "lintian: no error, no warning"

# The unpacked program shows its window; the platform plugin that opened it comes from a
# package that Depends names, so no installation can lack it.
x_start
start_game "$program"
echo "window $wid: $(xdotool getwindowname "$wid")"
plugin=$(awk '$6 ~ /\/plugins\/platforms\// { print $6; exit }' "/proc/$pid/maps")
[ -n "$plugin" ] || fail "no platform plugin loaded"
holder=$(owner "$plugin")
grep -qx "$holder" "$work/depends" || fail "Depends does not name $holder, which holds $plugin"
echo "platform plugin $(basename "$plugin") from $holder"
kill "$pid"
wait "$pid" || true
pid=
