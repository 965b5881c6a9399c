#!/usr/bin/env bash
# The program built for Windows, under Wine on a virtual screen with no window manager, watched
# and driven from outside: Windows says "Form1" has the client area of the design; a game won by
# clicks, its stones read from the screen at the cells of the game's own layout; the box
# "Fivegame" appears and closes, and clicks then play nothing; "开始" clears the board; the
# settings dialog makes the board 8 x 6, and, fixed at its design's size, takes a colour from
# the colour chooser; "我的博客" asks Windows' shell, which hands the address to the desktop's
# opener, and nothing shows; "退出" ends the program with status 0; and the program wrote
# nothing: no file, no registry key, nothing in the home folder.
# Usage: e2e_wine.sh BUILD_DIR path/to/FiveGame.exe   (WINEPREFIX: the Windows to run in)
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/wine.sh"
build=$1
game=$2
harness_init
x_start 1024x768x24
wine_init "$build" "${WINEPREFIX:?e2e_wine.sh needs WINEPREFIX, the Windows to run in}"

# Wine's winebrowser hands a web address to the desktop's opener: this one writes down what it
# was asked.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >"$work/asked"
EOF
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

# What the prefix holds: its files and its registry, without Wine's own time stamps and the
# display adapters and monitors Wine records afresh for each display it starts on; and what
# Wine's home folder holds.
prefix_state() {
    (cd "$WINEPREFIX" && find drive_c -path drive_c/windows/temp -prune -o -print | sort)
    find "$HOME" | sort
    awk '/^\[/ { wine = $0 ~ /^\[System\\\\CurrentControlSet\\\\(Control\\\\Class|Enum)\\\\/
                  sub(/\] [0-9]+$/, "]") }
         !wine && !/^#time=/' "$WINEPREFIX"/*.reg
}
# Wine itself records the display and the fonts it finds when a program first starts on a
# display: a program that opens no window starts first. The registry is on disk once the
# server has ended.
wine_probe 'no such window' || true
timeout 30 "$wineserver" -w
prefix_state >"$work/before"

wine_start_game "$game"
# Windows' client area holds Qt's menu bar; the board's grid shows where the bar ends.
top=$(board_top)
echo "window $wid: $(xdotool getwindowname "$wid"), client area ${client_width} x ${client_height}," \
    "the menu bar $top high"
# The design: 726 x 582 below the menu bar, at 96 dots per inch.
[ "$client_width" = 726 ] && [ $((client_height - top)) = 582 ] ||
    fail "the client area below the menu bar is ${client_width} x $((client_height - top)), not 726 x 582"

# Each stone, as it is played, read at its cell's middle: black for player one, yellow for two.
stone_at() { await_pixel "$(cell_x "$1")" $((top + $(cell_y "$2"))) "$3"; }
for column in 0 1 2 3; do
    click_cell "$column" 0
    stone_at "$column" 0 000000
    click_cell "$column" 1
    stone_at "$column" 1 FFFF00
done
click_cell 4 0
stone_at 4 0 000000
box=$(await_window '^Fivegame$' 10) || true
[ -n "$box" ] || fail "no box titled Fivegame after player one's fifth stone"
wine_probe Fivegame || fail "Windows knows no window Fivegame"
[ "$resizable" = 0 ] || fail "the box Fivegame can be resized"
eval "$(xdotool getwindowgeometry --shell "$box")"
[ $((X + WIDTH / 2 - 512)) -ge -2 ] && [ $((X + WIDTH / 2 - 512)) -le 2 ] &&
    [ $((Y + HEIGHT / 2 - 384)) -ge -2 ] && [ $((Y + HEIGHT / 2 - 384)) -le 2 ] ||
    fail "the box Fivegame (${WIDTH}x${HEIGHT} at $X, $Y) is not centred on the screen"
echo "player one won by clicks; the box Fivegame showed, fixed, centred on the screen"
# The box takes the keyboard as it opens: Enter presses its OK.
xdotool key Return
await_gone '^Fivegame$' 10 || fail "the box Fivegame did not close"

# Stopped: a click on an empty cell plays nothing.
click_cell 4 4
sleep 0.5
shot
[ "$(pixel "$(cell_x 4)" $((top + $(cell_y 4))))" = FFFFFF ] || fail "a click after the win played"
echo "after the box, a click played nothing"

click_menu 2 开始
stone_at 0 0 FFFFFF
stone_at 4 0 FFFFFF
stone_at 0 1 FFFFFF
# Player two opens the next game.
click_cell 4 4
stone_at 4 4 FFFF00
echo "开始 cleared the board; player two opened the next game"

set_board_size 8 6
sleep 0.3
shot
inside=$(pixel "$(cell_x 7)" $((top + $(cell_y 5))))
right=$(pixel "$(cell_x 8)" $((top + $(cell_y 5))))
below=$(pixel "$(cell_x 7)" $((top + $(cell_y 6))))
[ "$inside" = FFFFFF ] && [ "$right" != FFFFFF ] && [ "$below" != FFFFFF ] ||
    fail "the board is not 8 x 6: cell (7, 5) $inside, (8, 5) $right, (7, 6) $below"
[ "$(pixel "$(cell_x 4)" $((top + $(cell_y 4))))" = FFFF00 ] || fail "player two's stone did not stay"
echo "the settings dialog made the board 8 x 6; player two's stone stayed"

# The dialog again, fixed at its design's size; its line colour through the colour chooser,
# confirmed on the chooser's first colour, black.
click_menu 1 设置
dialog=$(await_window '^Setting$' 10) || fail "the settings dialog did not appear again"
wine_probe Setting || fail "Windows knows no window Setting"
[ "$client_width x $client_height" = "195 x 131" ] && [ "$resizable$maximizable" = 00 ] ||
    fail "the settings dialog is $client_width x $client_height, resizable $resizable, maximizable $maximizable"
dialog_click "${dialog_line_colour[@]}"
chooser=$(await_window '^(Select Color|选择颜色)$' 10) || fail "no colour chooser after a click on 线条颜色"
xdotool key Return
await_gone '^(Select Color|选择颜色)$' 10 || fail "the colour chooser did not close on Enter"
dialog_click "${dialog_ok[@]}"
await_gone '^Setting$' 10 || fail "the settings dialog is still open after 确定"
await_pixel "$board_margin_x" $((top + board_margin_y)) 000000
echo "the dialog, 195 x 131 and fixed, took black for the grid from the colour chooser"

click_menu 4 我的博客
for _ in $(seq 100); do [ -s "$work/asked" ] && break; sleep 0.1; done
[ "$(cat "$work/asked" 2>/dev/null)" = https://example.org/ ] ||
    fail "the shell handed on '$(cat "$work/asked" 2>/dev/null)'"
[ "$(windows_named . | grep -vx "$wid" || true)" = "" ] || fail "a window showed after 我的博客"
echo "我的博客 asked the shell for the address, and nothing showed"

click_menu 3 退出
await_exit 退出
echo "ended by 退出 with status 0"

timeout 30 "$wineserver" -w || fail "Wine's server did not end after the program"
prefix_state >"$work/after"
diff "$work/before" "$work/after" >"$work/written" ||
    fail "the program wrote into Windows: $(head -n 20 "$work/written")"
echo "nothing written: no file, no registry key, nothing in the home folder"
