#!/usr/bin/env bash
# The accessibility registry hangs (stopped, as a hung registry behaves) from before the program
# starts: the program still answers every click, the first one included. Once the registry runs
# again the program comes onto the accessibility bus by itself, and a screen reader that
# registers then, 2 s after the program started, is waited for at the next click that opens a
# window: it asks where the window is before the dialog shows.
# Usage: e2e_hung_registry.sh path/to/FiveGame
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
program=$(realpath "$1")
run_in_private_sessions "$0" "$program"

harness_init
x_start 1024x768x24
atspi_start
registry=${harness_pids[-1]}
kill -STOP "$registry"
# Stopped, it would ignore the cleanup's request to end until it was killed.
harness_on_cleanup() { kill -CONT "$registry" 2>/dev/null || true; }

now_us
started=$now
LANG=C start_game "$program"
top=$(board_top)

# While the registry hangs: a stone, cleared by 开始; 设置's dialog, closed again.
click_cell 0 0
await_pixel "$(cell_x 0)" $((top + $(cell_y 0))) 000000
click_menu 2 开始
await_pixel "$(cell_x 0)" $((top + $(cell_y 0))) FFFFFF
click_menu 1 设置
dialog=$(await_window '^Setting$' 5) || fail "设置 showed no dialog while the registry hung"
dialog_click "${dialog_ok[@]}"
await_gone '^Setting$' 5 || fail "the dialog did not close"
echo "while the registry hangs: 开始 and 设置 answer"

kill -CONT "$registry"
atspi await frame:Form1 >/dev/null
echo "the registry runs again: the program is on the accessibility bus"

# The screen reader, 2 s after the program started.
now_us
left=$((2000000 - (now - started)))
[ "$left" -le 0 ] || sleep "$(awk -v us="$left" 'BEGIN { printf "%.6f", us / 1e6 }')"
: >"$work/reader"
"$atspi_python" "$atspi_driver" --pid "$pid" take-in-clicks "$work/reader" frame:Form1 200 \
    2>"$work/reader.log" &
harness_pids+=("$!")
for _ in $(seq 100); do grep -q '^ready$' "$work/reader" && break; sleep 0.1; done
grep -q '^ready$' "$work/reader" || fail "the reader did not start: $(cat "$work/reader.log")"
now_us
echo "a screen reader registered, $(awk -v us=$((now - started)) 'BEGIN { printf "%.1f", us / 1e6 }') s after the start"

# The next click, a moment later as a player's would come. The registry hears a button only
# while it is down at one of its looks at the pointer, so the button is held a while.
sleep 0.5
xdotool mousemove --window "$wid" "$(menu_x 1 "$top")" $((top / 2)) mousedown 1
sleep 0.3
xdotool mouseup 1
for _ in $(seq 50); do grep -q '^looked' "$work/reader" && break; sleep 0.1; done
looked=$(grep -m 1 '^looked\|^could not' "$work/reader") ||
    fail "the reader did not take the click in: $(cat "$work/reader" "$work/reader.log")"
[ "$looked" = "looked, no dialog yet" ] || fail "the dialog did not wait for the reader: $looked"
await_window '^Setting$' 5 >/dev/null || fail "no dialog once the reader had looked"
echo "设置 waited for the reader to take the click in, then showed the dialog"
