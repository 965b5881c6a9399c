#!/usr/bin/env bash
# What the program file for Windows carries, read from the file itself: it imports only DLLs
# that come with every 64-bit Windows 10 and 11 (no C++ or thread runtime, no Qt DLL, not UI
# Automation's core, which Qt looks up at run time), holds nothing of the tests' stand-in for
# that core, and its resources hold one manifest asking for the themed common controls 6.0.0.0
# and asInvoker, and the icon Qt gives its windows, IDI_ICON1, at the sizes Windows shows.
# Usage: exe_check.sh path/to/FiveGame.exe
set -euo pipefail
exe=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Windows' own DLLs, and the API sets of Windows 8 and later.
windows_dlls=(advapi32 authz comdlg32 d3d9 d3d11 dwmapi dxgi gdi32 imm32 kernel32 msvcrt
    netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32
    wtsapi32)
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
[ -n "$imports" ] || fail "no imports read from $exe"
for dll in $imports; do
    name=${dll%.dll}
    [[ $name == api-ms-win-* ]] && continue
    [[ " ${windows_dlls[*]} " == *" $name "* ]] || fail "imports $dll, which Windows does not bring"
done
echo "imports only Windows' own DLLs:" $imports

# The stand-in (tests/windows/uia/) names its log and its command window; the program neither.
# The strings are read whole first: grep -q stops at the first match, and strings, writing on,
# would die of it, which pipefail would count against the match.
texts=$(x86_64-w64-mingw32-strings -a -el "$exe") || fail "no strings read from $exe"
for mark in FIVEGAME_UIA_LOG FiveGameUiaCoreStandIn; do
    ! grep -qF "$mark" <<<"$texts" ||
        fail "the program holds the tests' stand-in for UI Automation's core ($mark)"
done
echo "holds nothing of the tests' stand-in for UI Automation's core"

manifests=$(wrestool --list --type=24 "$exe" | wc -l)
[ "$manifests" = 1 ] || fail "$manifests manifests, not one"
manifest=$(wrestool --extract --raw --type=24 "$exe")
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
    fail "the manifest asks for no common controls 6.0.0.0"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" ||
    fail "the manifest does not ask for asInvoker"
echo "one manifest: the common controls 6.0.0.0, asInvoker"

icons=$(mktemp -d)
trap 'rm -rf "$icons"' EXIT
wrestool --extract --type=group_icon --name=IDI_ICON1 --output="$icons" "$exe"
icon=$(echo "$icons"/*)
[ -s "$icon" ] || fail "no icon IDI_ICON1"
sizes=$(icotool --list "$icon" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
for size in 16 32 48 256; do
    [[ " $sizes" == *" $size "* ]] || fail "the icon has no $size x $size image (it has $sizes)"
done
echo "the icon IDI_ICON1 at $sizes"
