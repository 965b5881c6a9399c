#!/usr/bin/env bash
# The real program, watched and driven from outside its process on a virtual screen: the
# window "Form1" appears, a click on a cell draws player one's stone, "退出" ends the program.
# Usage: e2e_game.sh path/to/FiveGame   (starts its own X server through xvfb-run)
set -euo pipefail

if [ -z "${E2E_INSIDE_XVFB:-}" ]; then
    E2E_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source "$(dirname "$0")/../scripts/lib/xgame.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM

start_game "$(realpath "$1")"
echo "window $wid: $(xdotool getwindowname "$wid")"
top=$(board_top)
echo "board starts at y = $top"

# Cell (2, 2) of the default board covers board pixels 80..109: its centre is (95, 95).
x=95
y=$((top + 95))
await_pixel "$x" "$y" FFFFFF
click_at "$x" "$y"
await_pixel "$x" "$y" 000000
echo "stone drawn at ($x, $y)"

exit_x=$(menu_x 3 "$top")
[ -n "$exit_x" ] || fail "menu captions not found"
click_at "$exit_x" $((top / 2))
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after 退出"
wait "$pid" || fail "exited with status $?"
pid=
echo "ended by 退出"
