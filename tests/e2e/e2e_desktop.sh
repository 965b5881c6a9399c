#!/usr/bin/env bash
# The real program under a real window manager (openbox) with a panel at the top of the screen,
# driven from outside, on two screens: 1024 x 768 with a 30-pixel panel and 1280 x 1024 with an
# 80-pixel one. The keyboard survives leaving the window (Alt+Tab away and back) and a click on
# the status bar; the settings dialog's frame is centred over the main window's frame the
# first time and comes back where the user dragged it; the dialog and the winner's box can be
# neither maximised nor resized, and the box belongs to the main window; a title-bar drag that
# ends within 10 pixels of the work area's edges snaps the main window to them; the winner's
# box sits in the middle of the whole screen, not of the work area. All of it once more with a
# client of the accessibility bus registered, as under a screen reader, where the stone that won
# is told before the box opens.
# Usage: e2e_desktop.sh path/to/FiveGame [WIDTHxHEIGHT PANEL [atspi]]
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xgame.sh"
source "$(dirname "$0")/../../scripts/lib/atspi.sh"
program=$(realpath "$1")
if [ $# -lt 3 ]; then
    for screen in "1024x768 30" "1280x1024 80" "1280x1024 80 atspi"; do
        read -r size panel reader <<<"$screen"
        echo "=== screen $size, a panel $panel pixels high${reader:+, a client of the accessibility bus}"
        "$0" "$program" "$size" "$panel" $reader
    done
    exit 0
fi
screen_w=${2%x*}
screen_h=${2#*x}
panel_h=$3
reader=${4:-}
[ -z "$reader" ] || run_in_private_sessions "$0" "$program" "$2" "$3" "$reader"
harness_init
x_start "${screen_w}x${screen_h}x24"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
harness_pids+=($!)
for _ in $(seq 200); do
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" && break
    sleep 0.05
done
grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" ||
    fail "openbox did not start: $(tail -n 5 "$work/openbox.log")"

# A panel: a window that reserves the top of the screen, as desktop panels do.
xmessage -geometry "${screen_w}x${panel_h}+0+0" -name panel -buttons "" "" 2>"$work/panel.log" &
harness_pids+=($!)
panel= shown=
for step in $(seq 400); do
    panel=$(xdotool search --classname '^panel$' 2>/dev/null | awk 'NR == 1') || true
    if [ -n "$panel" ]; then
        grep -q IsViewable <<<"$(xwininfo -id "$panel" 2>/dev/null)" && shown=1 && break
        # Now and then openbox, just started, leaves the first map request unanswered; asked
        # again, it maps the window.
        [ $((step % 40)) -ne 0 ] || xdotool windowmap "$panel" 2>/dev/null || true
    fi
    sleep 0.05
done
[ -n "$shown" ] || fail "no panel window shown: $(cat "$work/panel.log"; xwininfo -root -tree | head -20)"
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
    -set _NET_WM_STRUT_PARTIAL "0, 0, $panel_h, 0, 0, 0, 0, 0, 0, $((screen_w - 1)), 0, 0"
xprop -id "$panel" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0, 0, $panel_h, 0"
work_area="= 0, $panel_h, $screen_w, $((screen_h - panel_h))"
for _ in $(seq 100); do
    grep -q -- "$work_area" <<<"$(xprop -root _NET_WORKAREA)" && break
    sleep 0.05
done
grep -q -- "$work_area" <<<"$(xprop -root _NET_WORKAREA)" || fail "the panel reserved no space"
echo "openbox runs; the work area is the screen less a $panel_h-pixel panel at the top"
[ -z "$reader" ] || atspi_start
# Another program's window, to go to and come back from.
xmessage -geometry 200x60+$((screen_w - 220))+$((screen_h - 80)) -name other "another program" &
harness_pids+=($!)

# A window's frame as "left top width height", from its client area and the frame's extents
# (xdotool's own geometry counts the frame twice under a reparenting window manager).
frame() {
    local extents left right top bottom x y w h
    read -r x y w h <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x, y, w, h }')"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
middle() { awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }' <<<"$1"; }
# Whether two points lie within a pixel of each other (halves round either way).
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax - bx)) -ge -1 ] && [ $((ax - bx)) -le 1 ] && [ $((ay - by)) -ge -1 ] &&
        [ $((ay - by)) -le 1 ]
}
# Waits up to five seconds for the middle of a window's frame to come near a point; fails
# with the message otherwise.
await_middle_near() {
    local got
    for _ in $(seq 50); do
        got=$(middle "$(frame "$1")")
        near "$got" "$2" && return 0
        sleep 0.1
    done
    fail "$3: ($got) is not ($2); the frame: $(frame "$1")"
}
# Waits up to five seconds for a window's frame to stand at "left top"; prints where it is.
await_frame_at() {
    local got
    for _ in $(seq 50); do
        got=$(frame "$1")
        [ "${got% * *}" = "$2" ] && break
        sleep 0.1
    done
    echo "$got"
}
# Drags a window by its title bar, as a person does: press, move in steps, release.
drag() {
    local window=$1 dx=$2 dy=$3 fx fy fw fh x y
    read -r fx fy fw fh <<<"$(frame "$window")"
    x=$((fx + fw / 2))
    y=$((fy + 8))
    xdotool mousemove "$x" "$y" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((x + dx * step / 8)) $((y + dy * step / 8))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.3
}

# What the window manager lets the user do with a window: its allowed actions, and no maximise
# or resize among them. (Openbox offers minimise for every window and dialog alike, whatever
# the window asks: a dialog minimised goes with the window it belongs to.)
fixed_size() {
    local actions
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //')
    echo "$2 allows: $actions"
    [[ $actions == *_NET_WM_ACTION_MOVE* ]] || fail "$2 cannot be moved"
    [[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || fail "$2 can be maximised or resized"
}

# The window a window belongs to, as the window manager reads it, in decimal.
transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ -n "$id" ] && printf '%d\n' "$id"
}

# Whether the keyboard cursor's dotted frame shows in the cell: black at its top left corner,
# two pixels in from the cell's lines.
await_cursor_in() {
    await_pixel $(($(cell_x "$1") - board_cell / 2 + 2)) $((top + $(cell_y "$2") - board_cell / 2 + 2)) 000000
}

# The window manager's close command (Alt+F4 in openbox), as from the title bar's button.
close_window() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key alt+F4
}

start_game "$program"
top=$(board_top)
main=$(frame "$wid")
echo "main window's frame: $main"

# The keyboard after leaving the window: Right shows the cursor one cell right of the middle
# one; Alt+Tab to the other program and back, and Right moves it again; a click on the status
# bar, and Left moves it back. (Keys reach the window once the window manager has made it
# the active one.)
await_active() {
    for _ in $(seq 100); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
await_active "$wid" || fail "the window manager did not make Form1 the active window"
xdotool key Right
await_cursor_in 3 2
xdotool key alt+Tab
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" != "$wid" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" != "$wid" ] || fail "Alt+Tab did not leave the window"
xdotool key alt+Tab
await_active "$wid" || fail "Alt+Tab did not come back to the window"
xdotool key Right
await_cursor_in 4 2
echo "Alt+Tab away and back: Right still moves the board's cursor"
click_at 300 $((top + board_height + status_height / 2))
xdotool key Left
await_cursor_in 3 2
echo "a click on the status bar: Left still moves the board's cursor"

# The dialog, the first time: its frame centred over the main window's frame.
click_at "$(menu_x 1 "$top")" $((top / 2))
dialog=$(await_window '^Setting$' 10) || fail "no settings dialog"
await_middle_near "$dialog" "$(middle "$main")" "the dialog's frame is not centred over the main window's"
first=$(frame "$dialog")
echo "dialog's frame $first, centred over the main window's"
fixed_size "$dialog" "the settings dialog"
drag "$dialog" -150 -100
read -r fx fy _ _ <<<"$first"
moved=$(await_frame_at "$dialog" "$((fx - 150)) $((fy - 100))")
[ "$moved" != "$first" ] || fail "the dialog did not move when dragged"
close_window "$dialog"
await_gone '^Setting$' 5 || fail "the dialog did not close from the window manager"
click_at "$(menu_x 1 "$top")" $((top / 2))
dialog=$(await_window '^Setting$' 10) || fail "no settings dialog the second time"
again=$(await_frame_at "$dialog" "${moved% * *}")
[ "$again" = "$moved" ] || fail "the dialog came back at $again, not where it was left ($moved)"
echo "dragged to $moved, it comes back there"
dialog_click "${dialog_ok[@]}"
await_gone '^Setting$' 5 || fail "the dialog did not close on 确定"

# Dragged to 6 pixels off the work area's left edge and 7 below its top: it snaps to both.
read -r fx fy _ _ <<<"$(frame "$wid")"
drag "$wid" $((6 - fx)) $((panel_h + 7 - fy))
snapped=$(await_frame_at "$wid" "0 $panel_h")
read -r fx fy _ _ <<<"$snapped"
[ "$fx" -eq 0 ] && [ "$fy" -eq "$panel_h" ] ||
    fail "after the drag the frame is at $snapped, not 0 $panel_h"
echo "a drag that ends 6 and 7 pixels off the edges snaps the frame to ($fx, $fy)"
# Dragged to 25 pixels away, it stays where it was dropped.
drag "$wid" 25 25
read -r fx fy _ _ <<<"$(await_frame_at "$wid" "25 $((panel_h + 25))")"
[ "$fx" -eq 25 ] && [ "$fy" -eq $((panel_h + 25)) ] ||
    fail "a drag to 25 pixels off the edges ended at $fx $fy"
echo "a drag that ends 25 pixels off the edges stays there"

# A won game: the winner's box in the middle of the whole screen, not of the work area.
top=$(board_top)
win_by_clicks
box=$(await_window '^Fivegame$' 10) || fail "no winner's box"
await_middle_near "$box" "$((screen_w / 2)) $((screen_h / 2))" \
    "the winner's box is not centred on the screen"
echo "winner's box $(frame "$box"), centred on the screen"
fixed_size "$box" "the winner's box"
[ "$(transient_for "$box")" = "$wid" ] ||
    fail "the winner's box belongs to $(xprop -id "$box" WM_TRANSIENT_FOR), not to Form1 ($wid)"
echo "the winner's box belongs to Form1"
xdotool key Return
await_gone '^Fivegame$' 5 || fail "the winner's box did not close"

# The title bar's close button, through the window manager: the program ends, status 0.
close_window "$wid"
await_exit "closing the main window"
echo "closed from the window manager, the program ended with status 0"
