#!/usr/bin/env bash
# The zip beside the installer holds the program, its README and licence, nothing else (nothing
# of the tests', such as the stand-in for UI Automation's core). The installer under Wine: run
# silently (/S), it puts the program, its README and licence and an uninstaller, nothing else,
# into Program Files, a Start-menu entry for every user, and the uninstaller into
# "Apps & features" (the machine's Uninstall key); the installed program starts and shows
# "Form1"; the uninstaller, silently too, leaves nothing of it in Program Files, the Start menu
# or the registry.
# Usage: install_wine.sh BUILD_DIR path/to/FiveGame-VERSION-win64-setup.exe
#        (WINEPREFIX: the Windows to install into)
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/wine.sh"
build=$1
setup=$2
[ -f "$setup" ] || fail "no installer at $setup"
harness_init
x_start 1024x768x24
wine_init "$build" "${WINEPREFIX:?install_wine.sh needs WINEPREFIX, the Windows to install into}"

folder="$WINEPREFIX/drive_c/Program Files/FiveGame"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\FiveGame'
# The machine's registry as Wine keeps it on disk, once its server has written it out.
machine_registry() {
    timeout 30 "$wineserver" -w || fail "Wine's server did not end"
    cat "$WINEPREFIX/system.reg"
}
[ ! -e "$folder" ] || fail "Program Files already holds FiveGame"

zip=${setup%-setup.exe}.zip
name=$(basename "${zip%.zip}")
held=$(cmake -E tar tf "$zip" | sed 's,/$,,' | sort | tr '\n' ' ')
[ "$held" = "$name $name/FiveGame.exe $name/LICENSE.txt $name/README.txt " ] ||
    fail "the zip holds $held"
echo "the zip holds FiveGame.exe, README.txt and LICENSE.txt alone"

timeout 120 "$wine64" "$setup" /S || fail "the installer failed with status $?"
registry=$(machine_registry)
installed=$(cd "$folder" && echo *)
[ "$installed" = "FiveGame.exe LICENSE.txt README.txt Uninstall.exe" ] ||
    fail "Program Files/FiveGame holds $installed"
[ -f "$menu/FiveGame.lnk" ] || fail "no Start-menu entry for every user"
grep -q "^\[$key\]" <<<"$registry" || fail "no uninstaller in Apps & features"
uninstall=$(sed -n "/^\[$key\]/,/^\$/p" <<<"$registry")
# As Wine writes them: quotes and backslashes escaped.
for value in '"DisplayName"="FiveGame"' \
    '"UninstallString"="\"C:\\Program Files\\FiveGame\\Uninstall.exe\""' \
    '"QuietUninstallString"="\"C:\\Program Files\\FiveGame\\Uninstall.exe\" /S"'; do
    grep -qF "$value" <<<"$uninstall" || fail "the Uninstall key lacks $value: $uninstall"
done
echo "installed: $(cd "$folder" && echo *), the Start-menu entry and the Uninstall key"

# The installed program, as the Start menu would start it.
wine_start_game 'C:\Program Files\FiveGame\FiveGame.exe'
echo "the installed program showed Form1"
wine_stop
wait "$pid" 2>/dev/null || true
pid=

# The uninstaller copies itself away and returns at once; what it leaves is looked at once
# every program of the prefix has ended.
timeout 120 "$wine64" 'C:\Program Files\FiveGame\Uninstall.exe' /S || fail "the uninstaller failed"
registry=$(machine_registry)
[ ! -e "$folder" ] || fail "left in Program Files: $(cd "$folder" && echo *)"
[ ! -e "$menu/FiveGame.lnk" ] || fail "the Start-menu entry is left"
! grep -q "^\[$key\]" <<<"$registry" || fail "the Uninstall key is left"
echo "uninstalled: nothing left in Program Files, the Start menu or the registry"
