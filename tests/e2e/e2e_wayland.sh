#!/usr/bin/env bash
# The real program natively on Wayland, in a headless compositor of its own, worked through the
# accessibility bus alone, since there is no pointer to move: Qt's Wayland platform plugin is
# the one loaded; "设置" shows the settings dialog, whose size boxes take a new size and whose
# "确定" applies it and closes it; "开始" writes the prompt; a game is played to its end
# through the board's actions; "退出" ends the program with status 0. The protocol the client
# sends gives the settings dialog and the winner's box the main window as their parent. Prints
# where the compositor put the dialog, which the program cannot choose there.
# Another compositor may be named (sway, cage or mutter, which scripts/try-compositors tries);
# where the screen cannot be captured (all but weston) the places on it are not looked at.
# Usage: e2e_wayland.sh path/to/FiveGame [COMPOSITOR]
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
program=$(realpath "$1")
compositor=${2:-weston}
run_in_private_sessions "$0" "$program" -- "$compositor"

harness_init
wayland_start 1024x768 "$compositor"
echo "compositor: $compositor"
atspi_start
# WAYLAND_DEBUG: the protocol the client sends, on its error output, to see which window each
# window belongs to.
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland LANG=C atspi_start_game "$program"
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
# Where sway put each window, from its own tree: floating or tiled, and its place.
sway_view() {
    local ipc
    ipc=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
    [ -n "$ipc" ] || return 0
    SWAYSOCK=$ipc swaymsg -t get_tree -r | "$atspi_python" -c '
import json, sys
def walk(node, floating=False):
    if node.get("app_id") or node.get("pid"):
        r = node["rect"]
        kind = "floating" if floating else "tiled"
        print(f"sway: {node.get(\"name\")!r} {kind} {r[\"width\"]}x{r[\"height\"]} at ({r[\"x\"]}, {r[\"y\"]})")
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin))'
}

# Before the dialog opens, the only red on the screen is the board's grid, 20 pixels into it.
if [ "$compositor" = weston ]; then
    read -r grid_x grid_y < <(await_colour FF0000) || fail "the board does not show on the screen"
    board_x=$((grid_x - board_margin_x))
    board_y=$((grid_y - board_margin_y))
fi

atspi press 'menu item:设置'
atspi await dialog:Setting 1
atspi app FiveGame
atspi tree | awk '/^  dialog/ { shown = 1; print; next } /^  [^ ]/ { shown = 0 } shown'
[ "$compositor" = sway ] && sway_view
# Where the compositor put it: player two's swatch is the only yellow on the screen.
if [ "$compositor" != weston ]; then
    echo "($compositor: the screen is not captured)"
elif read -r swatch_x swatch_y < <(await_colour FFFF00); then
    dialog_x=$((swatch_x - dialog_player_two_colour_at[0]))
    dialog_y=$((swatch_y - dialog_player_two_colour_at[1]))
    echo "on the screen: the main window's board at ($board_x, $board_y)," \
        "the settings dialog's client area at ($dialog_x, $dialog_y)"
    # The main window's content has the menu bar above the board.
    off_x=$((dialog_x + dialog_width / 2 - (board_x + main_width / 2)))
    off_y=$((dialog_y + dialog_height / 2 - (board_y - menu_height + main_height / 2)))
    echo "the dialog's middle is ($off_x, $off_y) from the main window's middle"
    echo "through the bus: $(atspi extents frame:Form1/table:棋盘); $(atspi extents dialog:Setting)"
else
    echo "the settings dialog's swatches do not show on the screen"
fi

# The toplevel the client last made with the title, and the toplevel it gave it as its parent
# (nil for none), from the protocol log: an id counts from the request that makes it to the one
# that destroys it.
toplevel_and_parent() {
    awk -v title="$1" '
        /get_toplevel\(new id xdg_toplevel@/ {
            v = $0; sub(/.*new id xdg_toplevel@/, "", v); sub(/\).*/, "", v); parent[v] = "nil" }
        match($0, /xdg_toplevel@[0-9]+\.set_parent\([^)]*\)/) {
            split(substr($0, RSTART, RLENGTH), p, /[@.(]/); v = $0
            sub(/.*set_parent\(/, "", v); sub(/\).*/, "", v); sub(/xdg_toplevel@/, "", v)
            parent[p[2]] = v }
        match($0, /xdg_toplevel@[0-9]+\.set_title\(/) {
            split(substr($0, RSTART, RLENGTH), p, /[@.(]/)
            if (index($0, "set_title(\"" title "\")")) { last = p[2] } }
        END { if (last != "") print last, parent[last] }' "$work/stderr"
}
read -r main_toplevel _ < <(toplevel_and_parent Form1) || fail "no toplevel titled Form1 in the protocol"
read -r dialog_toplevel dialog_parent < <(toplevel_and_parent Setting) ||
    fail "no toplevel titled Setting in the protocol"
[ "$dialog_parent" = "$main_toplevel" ] ||
    fail "the settings dialog's parent is $dialog_parent, not Form1's toplevel $main_toplevel"
echo "protocol: the settings dialog (xdg_toplevel@$dialog_toplevel) has Form1's toplevel" \
    "(@$main_toplevel) as its parent"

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
read -r box_toplevel box_parent < <(toplevel_and_parent Fivegame) ||
    fail "no toplevel titled Fivegame in the protocol"
[ "$box_parent" = "$main_toplevel" ] ||
    fail "the winner's box's parent is $box_parent, not Form1's toplevel $main_toplevel"
echo "protocol: the winner's box (xdg_toplevel@$box_toplevel) has Form1's toplevel as its parent"
[ "$compositor" = sway ] && sway_view
atspi press 'alert:Fivegame/push button'
atspi await alert:Fivegame 0
atspi await-state "$board" '!enabled'
echo "a game played to its end: the winner's box named player one, and the board stopped"
atspi press 'menu item:退出'
await_exit 退出
echo "ended by 退出"
