#!/usr/bin/env bash
# The real program natively on Wayland, in a headless compositor of its own, worked through the
# accessibility bus alone, since there is no pointer to move: Qt's Wayland platform plugin is
# the one loaded; "设置" shows the settings dialog, whose size boxes take a new size and whose
# "确定" applies it and closes it; "开始" writes the prompt; a game is played to its end
# through the board's actions; "退出" ends the program with status 0. Prints where the compositor put the dialog, which the program cannot choose there.
# Usage: e2e_wayland.sh path/to/FiveGame
set -euo pipefail
here=$(dirname "$0")
source "$here/../scripts/lib/xgame.sh"
source "$here/../scripts/lib/atspi.sh"
program=$(realpath "$1")
if [ "${FIVEGAME_PRIVATE_SESSION:-}" != 1 ]; then
    in_private_session "$0" "$program"
    exit
fi

harness_init
wayland_start 1024x768
atspi_start
QT_QPA_PLATFORM=wayland LANG=C atspi_start_game "$program"
maps=/proc/$pid/maps
grep -q '/platforms/libqwayland' "$maps" || fail "Qt's Wayland platform plugin did not load"
! grep -q '/platforms/libqxcb\.so' "$maps" || fail "the X11 platform plugin loaded"
echo "platform plugin: $(grep -o '/platforms/[^ ]*' "$maps" | sort -u | xargs -n 1 basename)"
atspi app FiveGame
atspi await frame:Form1 1
atspi tree

# Waits for the colour to show on the screen and prints the top-left corner of the pixels of
# that colour.
await_colour() {
    local box
    for _ in $(seq 50); do
        wayland_shot
        box=$(convert "$work/shot.png" -fill black +opaque "#$1" -format '%@' info: 2>/dev/null)
        if [[ $box =~ ^[1-9][0-9]*x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]; then
            echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Before the dialog opens, the only red on the screen is the board's grid, 20 pixels into it.
read -r grid_x grid_y < <(await_colour FF0000) || fail "the board does not show on the screen"
board_x=$((grid_x - board_margin))
board_y=$((grid_y - board_margin))

atspi press 'menu item:设置'
atspi await dialog:Setting 1
atspi app FiveGame
atspi tree | awk '/^  dialog/ { shown = 1; print; next } /^  [^ ]/ { shown = 0 } shown'
# Where the compositor put it: player two's swatch, the only yellow on the screen, sits at
# (8, 96) in the dialog's client area.
if read -r swatch_x swatch_y < <(await_colour FFFF00); then
    dialog_x=$((swatch_x - 8))
    dialog_y=$((swatch_y - 96))
    echo "on the screen: the main window's board at ($board_x, $board_y)," \
        "the settings dialog's client area at ($dialog_x, $dialog_y)"
    # The main window's content is 726 x 602 with the menu bar above the board; the dialog's
    # client area 195 x 131.
    menu=$(atspi extents frame:Form1/table:棋盘 | sed -E 's/.*, ([0-9]+)\)$/\1/')
    off_x=$((dialog_x + 195 / 2 - (board_x + 726 / 2)))
    off_y=$((dialog_y + 131 / 2 - (board_y - menu + 602 / 2)))
    echo "the dialog's middle is ($off_x, $off_y) from the main window's middle"
    echo "through the bus: $(atspi extents frame:Form1/table:棋盘); $(atspi extents dialog:Setting)"
else
    echo "the settings dialog's swatches do not show on the screen"
fi

atspi set-text 'dialog:Setting/text#0' 7
atspi set-text 'dialog:Setting/text#1' 6
atspi press 'dialog:Setting/push button:确定'
atspi await dialog:Setting 0
atspi await-description frame:Form1/table:棋盘 '7列 × 6行'
echo "the settings dialog applied 7 x 6 and closed"

atspi press 'menu item:开始'
atspi await-name 'status bar/label#1' 请第一位选手出棋
echo "开始: the panel names player one"

# A game to its end through the board's own actions, which take the keyboard's way: the
# cursor starts on the middle cell that shows, (3, 2) of the 7 x 6 board; player one fills row
# 2 from there, player two row 0, and player one's stone on (2, 2) completes five.
board=frame:Form1/table:棋盘
act() {
    local action
    for action in "$@"; do atspi press "$board" "$action" >/dev/null; done
}
act Press
atspi await "$board/table cell:第4列第3行，第一位选手" 1
for _ in 1 2 3; do
    act 'Scroll Up' 'Scroll Up' Press 'Scroll Down' 'Scroll Down' 'Scroll Right' Press
done
act 'Scroll Up' 'Scroll Up' Press 'Scroll Down' 'Scroll Down'
act 'Scroll Left' 'Scroll Left' 'Scroll Left' 'Scroll Left' Press
atspi await alert:Fivegame 1
atspi await alert:Fivegame/label:第一位选手赢了 1
atspi press 'alert:Fivegame/push button'
atspi await alert:Fivegame 0
atspi await-state "$board" '!enabled'
echo "a game played to its end: the winner's box named player one, and the board stopped"
atspi press 'menu item:退出'
await_exit 退出
echo "ended by 退出"
