#!/usr/bin/env bash
# The real program as a screen reader sees and works it, through the accessibility bus, on a
# virtual screen: once under a desktop whose Qt theme brings GTK in (GNOME) and once under one
# whose does not (KDE). One application with one main window; keys move the board's focused
# cell and play it, and the events for both arrive; the menu's "Press" answers at once; the
# settings dialog, the colour chooser and the winner's box each show once, in the same
# application, the stone that won told before the box; "开始" starts again, and a click on the
# board right after it comes after it; "退出" ends the program with status 0.
# Usage: e2e_atspi.sh path/to/FiveGame [DESKTOP]
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
program=$(realpath "$1")

# Each desktop in a session bus of its own; one desktop alone when named.
# shellcheck disable=SC2086
run_in_private_sessions "$0" "$program" -- ${2:-GNOME KDE}
desktop=$2

harness_init
x_start 1024x768x24
atspi_start

# Event lines: type, detail, the source's role and name, its application.
tab=$'\t'
focused="^object:state-changed:focused${tab}1${tab}"
focus="^focus:${tab}[^${tab}]*${tab}"
renamed="^object:property-change:accessible-name${tab}[^${tab}]*${tab}"
shown="^object:state-changed:showing${tab}1${tab}"
cell="table cell${tab}"
board=frame:Form1/table:棋盘
# The panel that holds the prompt: the status bar's second label.
panel='status bar/label#1'

XDG_CURRENT_DESKTOP=$desktop LANG=C start_game "$program"
if [ "$desktop" = GNOME ]; then
    grep -q '/platformthemes/libqgtk3\.so' "/proc/$pid/maps" || fail "Qt's GTK theme did not load"
    grep -q '/libgtk-3\.so' "/proc/$pid/maps" || fail "GTK did not load"
    echo "Qt's GTK theme and GTK are loaded"
else
    ! grep -q -E '/libqgtk3\.so|/libgtk-3\.so' "/proc/$pid/maps" || fail "GTK loaded under $desktop"
    echo "no GTK loaded"
fi
atspi app FiveGame
atspi await frame:Form1 1
atspi await "$board" 1
atspi tree

# Without a window manager the program takes the input focus itself: the window is active and
# its board has the focus, and the screen reader was told so (the listener heard everything
# from before the program started).
event_seen=0
await_event "${focus}table${tab}棋盘${tab}" || fail "no focus event for the board"
# The focus goes on to the cell the first key starts from.
atspi await-focused 'table cell' 第3列第3行，空

# From no cursor, Right goes to the cell right of the middle one.
event_mark
xdotool key Right
for event in "$focused$cell第4列第3行，空$tab" "$focus$cell第4列第3行，空$tab"; do
    await_event "$event" || fail "no event '$event' for the cursor's move"
done
atspi await-focused 'table cell' 第4列第3行，空

event_mark
xdotool key space
await_event "$focused$cell第4列第3行，第一位选手$tab" || fail "no focus change for the cell played"
await_event "${renamed}label${tab}请第二位选手出棋$tab" || fail "no name change for the panel"
atspi await-focused 'table cell' 第4列第3行，第一位选手
atspi await-name "$panel" 请第二位选手出棋
echo "Space: the cell holds player one's stone, the panel names player two"

# "Press" answers before the modal dialog it opens is closed: the driver's guard fails a
# call that does not return.
atspi press 'menu item:设置'
atspi await dialog:Setting 1
atspi app FiveGame
dialog=$(await_window '^Setting$' 10) || fail "no window Setting on the screen"
atspi tree

# 线条颜色: a click before the dialog takes input is lost, so it is repeated until the chooser
# shows.
for _ in 1 2 3 4 5; do
    dialog_click "${dialog_line_colour[@]}"
    atspi_try --timeout 2 await 'dialog:Select Color' 1 2>/dev/null && break
done
atspi await 'dialog:Select Color' 1
atspi app FiveGame
chooser=$(await_window '^Select Color$' 10) || fail "no window Select Color on the screen"
# A window manager gives a new modal dialog the input focus.
xdotool windowfocus --sync "$chooser" key Escape
atspi await 'dialog:Select Color' 0
atspi await-focused 'text' 列数
atspi press 'dialog:Setting/push button:确定'
atspi await dialog:Setting 0
echo "the settings dialog and its colour chooser came and went"

# No window manager gives the keyboard back when a modal window closes: the program does. The
# chooser gave it back to the dialog (above), the dialog to the main window.
atspi await-focused 'table cell' 第4列第3行，第一位选手
# Player one fills row 2 around (3, 2), player two row 0; player one's last stone wins.
event_mark
xdotool key Up Up space Down Down Home space Up Up space Down Down Right space Up Up space \
    Down Down Right space Up Up space Down Down End space
atspi await alert:Fivegame 1
atspi await alert:Fivegame/label:第一位选手赢了 1
atspi app FiveGame
atspi tree | awk '/^  alert/ { shown = 1; print; next } /^  [^ ]/ { shown = 0 } shown'
# The stone that won is told before the box, which holds the game until it closes.
stone=$(await_event "${shown}notification${tab}第5列第3行，第一位选手$tab") ||
    fail "no notice of the winning cell"
box=$(await_event "${renamed}label${tab}第一位选手赢了$tab") || fail "no event from the winner's box"
echo "$stone"
echo "$box"
[ "${stone%%:*}" -lt "${box%%:*}" ] || fail "the winner's box was told before the stone that won"
xdotool key Return
atspi await alert:Fivegame 0
atspi await-state "$board" '!enabled'
atspi await "$board/table cell:第5列第3行，第一位选手" 1
atspi await-focused 'table cell' 第5列第3行，第一位选手
xdotool key Left
atspi await-focused 'table cell' 第4列第3行，第一位选手
echo "player one won, the box closed by Return, the board keeps the keys and takes no more moves"

atspi press 'menu item:开始'
atspi await-state "$board" enabled
atspi await "$board/table cell:第5列第3行，空" 1
atspi await-name "$panel" 请第二位选手出棋
echo "开始: the board is empty and takes moves, the panel names player two"

# The listener here is no screen reader, and is not waited for: "开始" and a click on the board
# right after it, in one go, are taken in that order. Player two's stone goes, player one's
# stays.
top=$(board_top)
click_cell 2 2
await_pixel "$(cell_x 2)" $((top + $(cell_y 2))) FFFF00
start_x=$(menu_x 2 "$top")
[ -n "$start_x" ] || fail "menu caption 开始 not found"
xdotool mousemove --window "$wid" "$start_x" $((top / 2)) click 1 \
    mousemove --window "$wid" "$(cell_x 3)" $((top + $(cell_y 3))) click 1
await_pixel "$(cell_x 3)" $((top + $(cell_y 3))) 000000
await_pixel "$(cell_x 2)" $((top + $(cell_y 2))) FFFFFF
atspi await-name "$panel" 请第二位选手出棋
echo "开始 and a click right after it: taken in that order"

# Won by mouse, the box closed by Return, three times over; then "退出" by keyboard, with a
# listener to every key that, as a busy screen reader may, answers for a release after 60 ms.
# Qt hands each key to the screen reader first and delivers it when the answer comes: a key
# whose widget had gone by then, or that was still held when the program ended, would be lost
# with its memory, which the sanitizer build reports as a failing exit.
: >"$work/keys"
"$atspi_python" "$atspi_driver" hear-keys "$work/keys" 60 2>"$work/keys.log" &
harness_pids+=("$!")
for _ in $(seq 100); do grep -q '^ready$' "$work/keys" && break; sleep 0.1; done
grep -q '^ready$' "$work/keys" || fail "the key listener did not start: $(cat "$work/keys.log")"
top=$(board_top)
for game in 1 2 3; do
    win_by_clicks
    box=$(await_window '^Fivegame$' 10) || fail "no winner's box in game $game"
    xdotool windowfocus --sync "$box" key Return
    await_gone '^Fivegame$' 5 || fail "Return did not close the winner's box in game $game"
    atspi await-state "$board" '!enabled' >/dev/null
    xdotool windowfocus --sync "$wid" key F10 Right Return
    atspi await-state "$board" enabled >/dev/null
done
echo "three games won by mouse, each box closed by Return"

xdotool key F10 Right Right Return
await_exit "退出 by keyboard"
echo "ended by 退出, by keyboard"
