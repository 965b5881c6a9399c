#!/usr/bin/env bash
# How long a click on "开始" takes to clear the board, and one on "设置" to show the settings
# dialog, timed from outside the game (build/bench/click_latency: the click through XTest, then
# the screen read straight from the X server), each in four settings: no accessibility, an
# accessibility client that is no screen reader (a listener on the accessibility bus, as a
# magnifier or an on-screen keyboard has), the same with the accessibility registry hung
# (stopped before the game starts, so that it answers nothing), and Orca. Each setting in a
# session bus of its own, and the first clicks after the start counted as the rest.
# Prints each run's figures, then the medians and their ratio to no accessibility, and each
# setting's slowest click.
# Usage: bench/command_latency.sh [runs, default 15] [build dir, default build]
#        [settings, default "none client hung orca"]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=$(realpath "${2:-${BUILD_DIR:-build}}")
settings=${3:-none client hung orca}

source scripts/lib/xgame.sh
source scripts/lib/atspi.sh
source scripts/lib/orca.sh

[[ $runs =~ ^[1-9][0-9]*$ ]] || fail "runs must be a positive integer, not '$runs'"
probe=$build/bench/click_latency
[ -x "$probe" ] || fail "$probe not found: build first (scripts/build; it needs libxtst-dev)"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# One setting, inside a session bus of its own: a line "SETTING start MS" or "SETTING settings
# MS" a run into the file $2.
measure_setting() {
    local setting=$1 out=$2 x y top stone start_x settings_x ms dialog
    harness_init
    x_start 1024x768x24
    case $setting in
    none) ;;
    client) atspi_start >/dev/null ;;
    hung)
        atspi_start >/dev/null
        registry=${harness_pids[-1]}
        kill -STOP "$registry"
        # Stopped, it would not end when asked to at the end.
        harness_on_cleanup() { kill -CONT "$registry" 2>/dev/null || true; }
        ;;
    orca)
        atspi_start >/dev/null
        wm_start
        orca_start C.UTF-8 >/dev/null
        ;;
    *) fail "unknown setting $setting (none, client, hung, orca)" ;;
    esac
    LANG=C start_game "$build/FiveGame"
    # Where the window is on the screen (xdotool counts a window manager's frame twice).
    X=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { print $NF }')
    Y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ { print $NF }')
    top=$(board_top)
    start_x=$(menu_x 2 "$top")
    settings_x=$(menu_x 1 "$top")
    [ -n "$start_x" ] && [ -n "$settings_x" ] || fail "menu captions not found"
    for run in $(seq "$runs"); do
        # A stone to clear: player one's and player two's in turn, as "开始" keeps the turn.
        stone=$([ $((run % 2)) = 1 ] && echo 000000 || echo FFFF00)
        click_cell 0 0
        await_pixel "$(cell_x 0)" $((top + $(cell_y 0))) "$stone"
        ms=$("$probe" pixel $((X + start_x)) $((Y + top / 2)) $((X + $(cell_x 0))) \
            $((Y + top + $(cell_y 0))) FFFFFF) || fail "开始 did not clear the board (run $run)"
        echo "$setting start $ms" >>"$out"
        ms=$("$probe" map $((X + settings_x)) $((Y + top / 2)) Setting) ||
            fail "设置 showed no window (run $run)"
        echo "$setting settings $ms" >>"$out"
        dialog=$(await_window '^Setting$' 5) || fail "no window Setting (run $run)"
        "$probe" close "$dialog" >/dev/null || fail "the dialog did not close (run $run)"
        await_gone '^Setting$' 5 || fail "the dialog did not close (run $run)"
        # The main window has the keyboard again before the next click.
        sleep 0.3
    done
}

if [ "${FIVEGAME_PRIVATE_SESSION:-}" = 1 ]; then
    measure_setting "$4" "$5"
    exit
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for setting in $settings; do
    echo "== $setting"
    in_private_session "$0" "$runs" "$build" "$settings" "$setting" "$results"
    for command in start settings; do
        printf '%-9s %s\n' "$command" "$(awk -v s="$setting" -v c="$command" '$1 == s && $2 == c { printf "%s ", $3 }' "$results")"
    done
done

echo
echo "== medians of $runs runs, in ms (ratio to no accessibility)"
for command in start settings; do
    base=$(awk -v c="$command" '$1 == "none" && $2 == c { print $3 }' "$results" | median)
    line=$(printf '%-9s' "$command")
    for setting in $settings; do
        value=$(awk -v s="$setting" -v c="$command" '$1 == s && $2 == c { print $3 }' "$results" | median)
        if [ -n "$base" ] && [ -n "$value" ]; then
            line+=$(awk -v s="$setting" -v v="$value" -v b="$base" 'BEGIN { printf "  %s %.1f (%.2f)", s, v, v / b }')
        fi
    done
    echo "$line"
done
echo
echo "== the slowest click of each setting, in ms"
for command in start settings; do
    line=$(printf '%-9s' "$command")
    for setting in $settings; do
        line+=$(awk -v s="$setting" -v c="$command" '$1 == s && $2 == c && $3 > m { m = $3 }
            END { if (m != "") printf "  %s %.1f", s, m }' "$results")
    done
    echo "$line"
done
