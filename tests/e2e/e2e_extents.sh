#!/usr/bin/env bash
# Where the real program tells screen readers its objects lie, at screen scales 1, 1.5 and 2, on
# a virtual screen, against where the X server has its window: the main window, the board, a
# menu command and the status panel in the screen's own pixels.
# Usage: e2e_extents.sh path/to/FiveGame
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
program=$(realpath "$1")
run_in_private_sessions "$0" "$program"

harness_init
x_start 2048x1536x24
atspi_start >/dev/null

# "W H X Y" of what the driver says, for a path.
extents() {
    atspi extents "$1" | sed -E 's/.*: ([0-9]+)x([0-9]+) at \((-?[0-9]+), (-?[0-9]+)\)$/\1 \2 \3 \4/'
}
# Whether two numbers are within a pixel of each other.
near() { [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }

echo "| scale | main window (X server) | main window (told) | board (told) | 设置 (told) | status panel 1 (told) |"
echo "|---|---|---|---|---|---|"
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale LANG=C atspi_start_game "$program"
    wid=$(await_window '^Form1$') || fail "no window Form1 at scale $scale"
    # Away from the screen's corner, where a missing scale would not show.
    xdotool windowmove --sync "$wid" 300 200
    atspi_try await frame:Form1 >/dev/null
    read -r x y w h <<<"$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x, y, w, h }')"
    read -r fw fh fx fy <<<"$(extents frame:Form1)"
    read -r bw bh bx by <<<"$(extents frame:Form1/table:棋盘)"
    read -r mw mh mx my <<<"$(extents 'menu item:设置')"
    read -r sw sh sx sy <<<"$(extents 'status bar/label#1')"
    echo "| $scale | ${w}x$h at ($x, $y) | ${fw}x$fh at ($fx, $fy) | ${bw}x$bh at ($bx, $by) |" \
        "${mw}x$mh at ($mx, $my) | ${sw}x$sh at ($sx, $sy) |"
    near "$fx" "$x" && near "$fy" "$y" && near "$fw" "$w" && near "$fh" "$h" ||
        fail "at scale $scale the main window is told at ${fw}x$fh ($fx, $fy), not ${w}x$h ($x, $y)"
    # The board: the window's full width, from below the menu bar down to the status bar.
    near "$bx" "$x" && near "$bw" "$w" && [ "$by" -gt "$y" ] && [ $((by + bh)) -lt $((y + h)) ] ||
        fail "at scale $scale the board is told at ${bw}x$bh ($bx, $by), outside its window"
    # The first command: in the menu bar, above the board, at the window's left.
    [ "$mx" -ge "$x" ] && [ "$my" -ge "$y" ] && [ $((my + mh)) -le $((by + 1)) ] &&
        [ "$mx" -lt $((x + w / 4)) ] ||
        fail "at scale $scale 设置 is told at ${mw}x$mh ($mx, $my), not in the menu bar"
    # Status panel 1: from x = 50 (times the scale) to the size grip, at the window's bottom.
    near "$sx" "$(awk -v x="$x" -v s="$scale" 'BEGIN { printf "%d", x + 50 * s + 0.5 }')" &&
        near $((sy + sh)) $((y + h)) ||
        fail "at scale $scale status panel 1 is told at ${sw}x$sh ($sx, $sy), not at its place"
    atspi press 'menu item:退出' >/dev/null
    await_exit "退出 at scale $scale"
done
