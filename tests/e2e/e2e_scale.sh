#!/usr/bin/env bash
# The real program at screen scale 2 (QT_SCALE_FACTOR=2) on a virtual screen, watched from
# outside its process: the window opens at twice the size it has at scale 1, the grid's lines
# are 2 screen pixels thick, and a click draws a stone that is round at the screen's resolution,
# not a staircase of 2 x 2 blocks enlarged from the picture at scale 1.
# Usage: e2e_scale.sh path/to/FiveGame
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xgame.sh"
game=$(realpath "$1")
harness_init
x_start 2048x1536x24

size() { xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }'; }

export QT_SCALE_FACTOR=1
start_game "$game"
one=$(size)
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

export QT_SCALE_FACTOR=2
scale=2
start_game "$game"
two=$(size)
[ "$two" = "$((2 * ${one%x*}))x$((2 * ${one#*x}))" ] || fail "window $two at scale 2, $one at 1"
echo "window $one at scale 1, $two at scale 2"
top=$(board_top)

# The red runs, as start+length, of a strip of the last capture: runs WxH+X+Y x|y.
runs() {
    convert "$work/shot.png" -crop "$1" +repage txt:- |
        awk -F'[,:]' -v along="$2" '/#FF0000/ {
                at = along == "x" ? $1 : $2
                if (n == 0 || at != last + 1) { n++; start[n] = at }
                last = at; length_[n] = at - start[n] + 1
            }
            END { for (i = 1; i <= n; i++) printf "%s%d+%d", (i > 1 ? " " : ""), start[i], length_[i] }'
}

# Across the middle of the third row and of the third column of cells: the five lines and the
# outline's far edge (pixel 169), each 2 screen pixels thick, at twice their pixel.
want="40+2 100+2 160+2 220+2 280+2 338+2"
shot
got=$(runs "400x1+0+$((top + 190))" x)
[ "$got" = "$want" ] || fail "lines across the row: $got, expected $want"
got=$(runs "1x400+190+$top" y)
[ "$got" = "$want" ] || fail "lines down the column: $got, expected $want"
echo "grid lines 2 pixels thick"

# Cell (2, 2)'s stone covers screen pixels 162 to 217 of the board both ways. At its edge, these
# pixels are black (or white) at the screen's resolution, and would be white (or black) in 2 x 2
# blocks: two octants, opposite each other.
x=190
y=$((top + 190))
await_pixel "$x" "$y" FFFFFF
click_at "$x" "$y"
await_pixel "$x" "$y" 000000
for probe in 182,162,FFFFFF 181,163,000000 174,166,FFFFFF 171,169,000000 \
    197,217,FFFFFF 198,216,000000 205,213,FFFFFF 208,210,000000; do
    IFS=, read -r px py want <<<"$probe"
    got=$(pixel "$px" $((top + py)))
    [ "$got" = "$want" ] || fail "stone's edge at ($px, $py) is $got, expected $want"
done
echo "stone round at the screen's resolution"
