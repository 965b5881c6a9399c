#!/usr/bin/env bash
# Without any display the program says so in one line, pointing to xvfb-run, and fails.
# Usage: no_display.sh path/to/FiveGame
set -uo pipefail
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1" >"$out" 2>"$err"
status=$?
cat "$err"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "FAIL: exit status $status"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: expected one line on stderr"; exit 1; }
grep -q 'xvfb-run' "$err" || { echo "FAIL: the line does not mention xvfb-run"; exit 1; }
[ ! -s "$out" ] || { echo "FAIL: unexpected output"; exit 1; }
