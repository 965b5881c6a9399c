#!/usr/bin/env bash
# The real program, watched and driven from outside its process on a virtual screen with no
# window manager, whose work area leaves a 40-pixel panel at the top: Qt's own options on its
# command line do nothing, the window "Form1" appears and takes the keyboard itself, so that
# Space at once plays player one's stone, clicks play, a game is won and the winner's box sits
# in the middle of the whole screen, the keyboard starts a new game and plays, "我的博客" asks
# the desktop's opener and nothing the opener says reaches the program's output, "退出" ends
# the program, and no session bus was started for it; where there is no opener at all,
# "我的博客" leaves the program's error output empty.
# Usage: e2e_game.sh path/to/FiveGame
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xgame.sh"
harness_init
x_start 1024x768x24
# What a desktop panel tells window managers and programs: the work area is the screen less
# its top 40 pixels.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 40, 1024, 728"

# The desktop's opener of web addresses, standing in for the real one: it writes down what it
# was asked and complains, as one that finds no browser does.
mkdir "$work/bin" "$work/home"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
echo "xdg-open: no method available for opening '\$1'" >&2
echo "xdg-open: no browser"
echo "\$1" >"$work/asked"
EOF
chmod +x "$work/bin/xdg-open"
# A session bus started on demand would show as a bus launcher; those already running are not
# the program's.
launchers() { { pgrep -f 'dbus-launch --autolaunch' || true; } | sort; }
launchers_before=$(launchers)

PATH=$work/bin:$PATH HOME=$work/home \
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

# Nothing gives a new window the keyboard here but the program itself: with the pointer away
# from the window, Space plays the cursor's first cell, the middle one, (2, 2).
xdotool mousemove 1023 767
x=$(cell_x 2)
y=$((top + $(cell_y 2)))
await_pixel "$x" "$y" FFFFFF
xdotool key space
await_pixel "$x" "$y" 000000
echo "Space right after the start: player one's stone drawn at ($x, $y)"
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
    [ "$column" -gt 0 ] || await_pixel "$(cell_x 0)" $((top + $(cell_y 0))) FFFF00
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

blog_x=$(menu_x 4 "$top")
[ -n "$blog_x" ] || fail "menu caption 我的博客 not found"
click_at "$blog_x" $((top / 2))
for _ in $(seq 50); do [ -s "$work/asked" ] && break; sleep 0.1; done
[ "$(cat "$work/asked" 2>/dev/null)" = https://example.org/ ] ||
    fail "the opener was asked for '$(cat "$work/asked" 2>/dev/null)'"
sleep 0.2
! grep -q 'xdg-open' "$work/stderr" || fail "the opener's complaints reached the program's output"
echo "我的博客 asked the opener for the address; its complaints went nowhere"

exit_x=$(menu_x 3 "$top")
[ -n "$exit_x" ] || fail "menu captions not found"
click_at "$exit_x" $((top / 2))
await_exit 退出
echo "ended by 退出"
[ "$(launchers)" = "$launchers_before" ] || fail "a session bus was started: $(pgrep -af dbus-launch)"
[ ! -e "$work/home/.dbus" ] || fail "a session bus wrote under the home folder"
echo "no session bus was started, nothing written under the home folder"

# Where the desktop has no opener at all, "我的博客" says nothing either, the toolkit included.
program=$(realpath "$1")
mkdir "$work/none" "$work/bare"
cat >"$work/bare/FiveGame" <<EOF
#!/bin/sh
exec env PATH="$work/none" BROWSER= DEFAULT_BROWSER= "$program" "\$@"
EOF
chmod +x "$work/bare/FiveGame"
ln -s "$(dirname "$program")/FiveGameLayout" "$work/bare/FiveGameLayout"
HOME=$work/home start_game "$work/bare/FiveGame"
click_at "$blog_x" $((top / 2))
sleep 0.5
click_at "$exit_x" $((top / 2))
await_exit 退出
[ ! -s "$work/stderr" ] || fail "with no opener, the program wrote to its error output"
echo "with no opener, 我的博客 left the error output empty"
