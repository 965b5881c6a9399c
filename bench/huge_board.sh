#!/usr/bin/env bash
# How fast the real game answers a click with a stone, and its resident memory, on the 5 x 5
# board and after the settings dialog made it 100000 x 100000; driven and watched from outside
# its process on an X server of our own.
# Usage: bench/huge_board.sh [build dir, default $BUILD_DIR or build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-${BUILD_DIR:-build}}
size=100000
limit_s=10

source scripts/lib/xgame.sh
harness_init

[ -x "$build/FiveGame" ] || fail "$build/FiveGame not found: build first (scripts/build)"

x_start

# The game reads no environment of its own; keep the caller's Qt settings away from it.
for variable in $(compgen -e | grep '^QT_' || true); do unset "$variable"; done

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.0f", us / 1000 }'; }

# One pixel of the window, as RRGGBB: one process, the capture cropped to that pixel.
window_pixel() {
    import -window "$wid" -crop "1x1+$1+$2" -depth 8 -format '%[hex:p{0,0}]' info:
}

# Presses the mouse at (x, y) of the window and screenshots that pixel as fast as the tools go
# until it has the colour. The press is timed from the moment xdotool has sent it; the pointer
# is moved there first so that only the press is in the timed part.
# Sets answer_us (to the end of the first screenshot with the colour), miss_us (to the end of
# the last one without it, empty if none) and polls (the number of screenshots).
time_click() {
    local x=$1 y=$2 want=$3 what=$4 pressed seen got last=
    polls=0
    xdotool mousemove --window "$wid" "$x" "$y"
    xdotool mousedown 1
    now_us
    pressed=$now
    while :; do
        got=$(window_pixel "$x" "$y") || got=
        now_us
        seen=$now
        polls=$((polls + 1))
        [ "$got" = "$want" ] && break
        last=$seen
        if ((seen - pressed > limit_s * 1000000)); then
            xdotool mouseup 1
            fail "no $what stone (#$want) at ($x, $y) within $limit_s s: the pixel is #${got:-unreadable}"
        fi
    done
    xdotool mouseup 1
    answer_us=$((seen - pressed))
    miss_us=${last:+$((last - pressed))}
}

# One row of the answer table.
answer_row() {
    local miss=-
    [ -n "$3" ] && miss=$(ms "$3")
    printf '%-32s %10s %14s %12s %8s\n' "$1" "$(ms "$2")" "$miss" "$4" "$(ms $(($2 / $4)))"
}

start_game "$(realpath "$build/FiveGame")"
top=$(board_top)
[ "$top" = "$menu_height" ] || echo "note: the board starts at y = $top, not $menu_height" >&2

# Player one's black stone on cell (0, 0) of the 5 x 5 board.
x=$(cell_x 0)
y=$((top + $(cell_y 0)))
await_pixel "$x" "$y" FFFFFF
rss_before=$(rss_kb)
time_click "$x" "$y" 000000 black
small=("$answer_us" "$miss_us" "$polls")

# "设置": both sizes to 100000, then "确定". An error box instead means the size was refused.
if ! (set_board_size "$size" "$size"); then
    [ -n "$(windows_named '^Fivegame$')" ] &&
        fail "an error box showed after 确定: the game refused $size x $size"
    fail "the settings dialog did not take $size x $size"
fi

# Player two's yellow stone on cell (2, 2) of the 100000 x 100000 board.
x=$(cell_x 2)
y=$((top + $(cell_y 2)))
time_click "$x" "$y" FFFF00 yellow
rss_after=$(rss_kb)
hwm_after=$(hwm_kb)
kill -0 "$pid" 2>/dev/null || fail "the game ended"

echo "Answer: from the press being sent to the first screenshot of the cell's pixel with the"
echo "stone; the stone came after the last screenshot without it ('not yet at', '-' if none)."
printf '%-32s %10s %14s %12s %8s\n' "" "answer ms" "not yet at ms" "screenshots" "ms each"
answer_row "5 x 5, cell (0, 0), black" "${small[0]}" "${small[1]}" "${small[2]}"
answer_row "$size x $size, (2, 2), yellow" "$answer_us" "$miss_us" "$polls"
printf '%-32s %10s MiB\n' "VmRSS before" "$(mib "$rss_before")"
printf '%-32s %10s MiB\n' "VmRSS after" "$(mib "$rss_after")"
printf '%-32s %10s MiB\n' "growth" "$(mib $((rss_after - rss_before)))"
printf '%-32s %10s MiB\n' "VmHWM after" "$(mib "$hwm_after")"
