#!/usr/bin/env bash
# The real program, watched and driven from outside its process on a virtual screen whose
# work area leaves a 40-pixel panel at the top: Qt's own options on its command line do
# nothing, the window "Form1" appears, a click on a cell draws player one's stone, a game is
# won and the winner's box sits in the middle of the whole screen, the keyboard starts a new
# game and plays, "退出" ends the program.
# Usage: e2e_game.sh path/to/FiveGame
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/xgame.sh"
harness_init
x_start 1024x768x24
# What a desktop panel tells window managers and programs: the work area is the screen less
# its top 40 pixels.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 40, 1024, 728"

start_game "$(realpath "$1")" -qwindowtitle Other -reverse -style windows
echo "window $wid: $(xdotool getwindowname "$wid")"
# Under GNOME and its kin Qt brings in its GTK platform theme; the game must work with it.
theme=$(awk '$6 ~ /platformthemes/ { print $6; exit }' "/proc/$pid/maps")
echo "desktop ${XDG_CURRENT_DESKTOP:-none}, platform theme plugin: ${theme:-none}"
case "${XDG_CURRENT_DESKTOP:-}" in
GNOME | XFCE) [[ $theme == *gtk3* ]] || fail "no GTK platform theme under $XDG_CURRENT_DESKTOP" ;;
esac
top=$(board_top)
echo "board starts at y = $top"
# Not mirrored: the first caption, 设置, is the leftmost.
first=$(menu_x 1 "$top")
[ -n "$first" ] && [ "$first" -lt 60 ] || fail "the menu is mirrored: 设置 at x = ${first:-?}"

# Cell (2, 2) of the default board covers board pixels 80..109: its centre is (95, 95).
x=$(cell_x 2)
y=$((top + $(cell_y 2)))
await_pixel "$x" "$y" FFFFFF
click_at "$x" "$y"
await_pixel "$x" "$y" 000000
echo "stone drawn at ($x, $y)"
# The keyboard's cursor shows only once a key is used: then a dotted frame inside its cell,
# black at its top left corner, two pixels in from the cell's lines. Up moves it to (2, 1).
corner_x=$(($(cell_x 2) - board_cell / 2 + 2))
corner_y=$((top + $(cell_y 1) - board_cell / 2 + 2))
await_pixel "$corner_x" "$corner_y" FFFFFF
xdotool key Up
await_pixel "$corner_x" "$corner_y" 000000
echo "a key showed the cursor's frame in cell (2, 1)"

# Player one fills row 2 around that stone, player two row 0; player one's fifth stone wins.
for column in 0 1 2 3; do
    click_cell "$column" 0
    click_cell $((column < 2 ? column : column + 1)) 2
done
box=$(await_window '^Fivegame$' 10) || true
[ -n "$box" ] || fail "no winner's box"
eval "$(xdotool getwindowgeometry --shell "$box")"
middle_x=$((X + WIDTH / 2))
middle_y=$((Y + HEIGHT / 2))
echo "winner's box ${WIDTH}x${HEIGHT} at ($X, $Y), its middle ($middle_x, $middle_y)"
# The middle of the screen is (512, 384); that of the work area would be (512, 404).
[ $((middle_x - 512)) -ge -2 ] && [ $((middle_x - 512)) -le 2 ] &&
    [ $((middle_y - 384)) -ge -2 ] && [ $((middle_y - 384)) -le 2 ] ||
    fail "the winner's box is not centred on the screen"
xdotool key Return
await_gone '^Fivegame$' 5 || fail "the winner's box did not close"

# By keyboard: F10, Right, Enter runs "开始"; the board has the focus again, and Space plays
# the cursor's cell, the last one clicked: player two's yellow stone on (4, 2).
xdotool key F10 Right Return
x=$(cell_x 4)
y=$((top + $(cell_y 2)))
await_pixel "$x" "$y" FFFFFF
xdotool key space
await_pixel "$x" "$y" FFFF00
echo "开始 by keyboard, then Space played the cursor's cell"

exit_x=$(menu_x 3 "$top")
[ -n "$exit_x" ] || fail "menu captions not found"
click_at "$exit_x" $((top / 2))
await_exit 退出
echo "ended by 退出"
