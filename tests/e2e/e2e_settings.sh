#!/usr/bin/env bash
# The settings dialog and its colour chooser driven from outside the program, on a virtual
# screen, with a home folder of their own: a negative size is refused and the first corrected
# "确定" applies; the chooser speaks the user's language, offers no colour that Qt's settings
# file holds, and a round trip through it (a custom colour added and confirmed, the dialog
# applied, the program ended) leaves every file under the home folder as it was, caches aside.
# Usage: e2e_settings.sh path/to/FiveGame
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xgame.sh"
program=$(realpath "$1")
harness_init
x_start 1024x768x24

# A home as another Qt program would leave it: its custom colours in Qt's own settings file.
home=$work/home
mkdir -p "$home/.config"
{
    echo "[Qt]"
    for i in $(seq 0 15); do echo "customColors\\$i=4279383126"; done # #123456
} >"$home/.config/QtProject.conf"
snapshot() {
    (cd "$home" && find . -path ./.cache -prune -o -print0 | sort -z |
        xargs -0 stat -c '%n %s %Y %a' && find . -path ./.cache -prune -o -type f -print0 |
        sort -z | xargs -0 md5sum)
}
before=$(snapshot)

# Opens the settings dialog and clicks the line colour's swatch; sets $chooser.
open_chooser() {
    top=$(board_top)
    click_at "$(menu_x 1 "$top")" $((top / 2))
    dialog=$(await_window '^Setting$' 10) || true
    [ -n "$dialog" ] || fail "no settings dialog"
    # 线条颜色: a click before the dialog takes input is lost, so it is repeated until the
    # chooser shows.
    chooser=
    for _ in 1 2 3 4 5; do
        dialog_click "${dialog_line_colour[@]}"
        chooser=$(await_window "^$1\$" 2) || true
        [ -n "$chooser" ] && break
    done
    [ -n "$chooser" ] || fail "no colour chooser titled '$1'"
}

# A negative size is refused with the range error; the first corrected "确定" applies.
HOME=$home LANG=C start_game "$program"
top=$(board_top)
set_board_size_expecting_error() {
    click_at "$(menu_x 1 "$top")" $((top / 2))
    dialog=$(await_window '^Setting$' 10) || fail "no settings dialog"
    sleep 0.3
    dialog_click "${dialog_columns_box[@]}" key ctrl+a type -- "$1"
    dialog_click "${dialog_rows_box[@]}" key ctrl+a type -- "$2"
    dialog_click "${dialog_ok[@]}"
}
set_board_size_expecting_error -5 8
box=$(await_window '^Fivegame$' 10) || fail "no error box for a negative size"
xdotool key Return
await_gone '^Fivegame$' 5 || fail "the error box did not close"
[ -n "$(windows_named '^Setting$')" ] || fail "the dialog closed on a refused size"
dialog_click "${dialog_columns_box[@]}" key ctrl+a type -- 15
dialog_click "${dialog_rows_box[@]}" key ctrl+a type -- 15
dialog_click "${dialog_ok[@]}"
await_gone '^Setting$' 5 || fail "the corrected sizes did not close the dialog"
[ -z "$(windows_named '^Fivegame$')" ] || fail "an error box for the corrected sizes"
x=$(cell_x 14)
y=$((top + $(cell_y 14)))
click_at "$x" "$y"
await_pixel "$x" "$y" 000000
echo "-5 columns refused; corrected to 15 x 15, the first 确定 applied and cell (14, 14) plays"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Under a Chinese locale Qt's own texts are Chinese; the program's are the same in every one.
HOME=$home LANG=zh_CN.UTF-8 start_game "$program"
open_chooser 选择颜色
echo "under zh_CN.UTF-8 the chooser is titled $(xdotool getwindowname "$chooser")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

HOME=$home LANG=C start_game "$program"
open_chooser "Select Color"
echo "under C the chooser is titled $(xdotool getwindowname "$chooser")"
shot "$chooser"
planted=$(convert "$work/shot.png" txt:- | grep -ci '#123456' || true)
[ "$planted" -eq 0 ] || fail "the chooser shows the colour of Qt's settings file ($planted pixels)"
echo "the chooser offers none of the custom colours in QtProject.conf"
# "&Add to Custom Colors", then OK; then "确定" applies the swatch; then "退出".
xdotool key alt+a
sleep 0.2
xdotool key Return
await_gone '^Select Color$' 5 || fail "the chooser did not close on Enter"
xdotool mousemove --window "$dialog" "${dialog_ok[@]}" click 1
await_gone '^Setting$' 5 || fail "the settings dialog did not close on 确定"
click_at "$(menu_x 3 "$top")" $((top / 2))
await_exit 退出
echo "a round trip through the chooser, and the program ended"

after=$(snapshot)
if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "the home folder changed"
fi
echo "nothing under the home folder changed, caches aside"
