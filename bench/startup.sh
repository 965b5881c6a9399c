#!/usr/bin/env bash
# Start-up time (process start to main window mapped) and idle peak memory (VmHWM) of the game
# against a bare Qt window, taken from outside both processes on an X server of our own.
# A build for Windows (build-windows, holding FiveGame.exe and BareWindow.exe) runs under Wine,
# in a Windows of its own made for the run, whose server stays up between the runs.
# Usage: bench/startup.sh [runs, default 15] [build dir, default $BUILD_DIR or build]
#        [locale, default none, as LANG: zh_CN.UTF-8 has the game load Qt's Chinese texts]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-15}
build=${2:-${BUILD_DIR:-build}}
locale=${3:-}
timeout_s=20

source scripts/lib/xgame.sh

[[ $runs =~ ^[1-9][0-9]*$ ]] || fail "runs must be a positive integer, not '$runs'"
game=$build/FiveGame
bare=$build/BareWindow
runner=()
if [ -f "$game.exe" ]; then
    source scripts/lib/wine.sh
    game=$game.exe bare=$bare.exe runner=("$wine64")
fi
for program in "$game" "$bare"; do
    [ -x "$program" ] || fail "$program not found: build first (scripts/build)"
done
for tool in Xvfb xev xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

harness_init
x_start
display=$DISPLAY
if [ ${#runner[@]} -gt 0 ]; then
    wine_make_prefix "$work/wine" || fail "no Windows for the run"
    "$wineserver" --persistent
    trap 'wine_stop; harness_cleanup' EXIT
fi

# Every window mapped on the root (no window manager) reaches us as a MapNotify the moment the
# server maps it: no polling, so the resolution is that of reading a pipe.
coproc XEV { exec xev -root -event substructure -event property; }
harness_pids+=("$XEV_PID")
# Wait until xev listens: a root property change must come back through it.
ready=
for _ in $(seq 50); do
    xprop -root -f _BENCH_PROBE 8s -set _BENCH_PROBE x
    while IFS= read -r -t 0.2 line <&"${XEV[0]}"; do
        [[ $line == PropertyNotify* ]] && ready=1 && break
    done
    [ -n "$ready" ] && break
done
[ -n "$ready" ] || fail "xev does not report events of $display"

# Starts the program with an environment of DISPLAY, HOME and XDG_RUNTIME_DIR only, waits for
# its window named like the pattern to be mapped, reads VmHWM a second later, stops it.
# Sets ms (start-up, milliseconds, 0.1 ms) and hwm (kB).
measure() {
    local program=$1 pattern=$2 home=$HOME t0 t1 deadline line window name
    now_us
    t0=$now
    (
        for variable in $(compgen -e); do unset "$variable" 2>/dev/null || true; done
        export DISPLAY=$display HOME=$home XDG_RUNTIME_DIR=$work/runtime
        if [ -n "$locale" ]; then export LANG=$locale; fi
        if [ ${#runner[@]} -gt 0 ]; then wine_env "$work/wine"; fi
        exec "${runner[@]}" "$program"
    ) >/dev/null 2>>"$work/stderr" &
    pid=$!
    deadline=$((t0 + timeout_s * 1000000))
    t1=
    while [ -z "$t1" ]; do
        if IFS= read -r -t 0.5 line <&"${XEV[0]}"; then
            [[ $line == MapNotify* ]] || continue
            now_us
            local mapped=$now
            IFS= read -r -t 1 line <&"${XEV[0]}" || fail "xev stopped mid-event"
            window=$(sed -n 's/.* window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
            # A window that is gone again (Wine maps and drops a few of its own) has no name.
            name=$(xprop -id "$window" -notype WM_NAME 2>/dev/null |
                sed -n 's/^WM_NAME = "\(.*\)"$/\1/p' || true)
            [[ $name =~ $pattern ]] && t1=$mapped
        else
            kill -0 "$pid" 2>/dev/null || fail "$program ended before its window showed: $(tail -n 5 "$work/stderr")"
            now_us
            [ "$now" -lt "$deadline" ] || fail "no window matching $pattern within ${timeout_s} s"
        fi
    done
    sleep 1
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    ms=$(((t1 - t0) / 100))
    ms=$((ms / 10)).$((ms % 10))
}

# Median, minimum and maximum of the arguments.
stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%s %s %s\n", m, v[1], v[NR] }'
}

# A first run of each, not counted, brings the libraries and font caches into memory.
measure "$game" '^Form1$'
measure "$bare" '^BareWindow$'

game_ms=() bare_ms=() game_kb=() bare_kb=()
for _ in $(seq "$runs"); do
    measure "$game" '^Form1$'
    game_ms+=("$ms") game_kb+=("$hwm")
    measure "$bare" '^BareWindow$'
    bare_ms+=("$ms") bare_kb+=("$hwm")
done

read -r gm gmin gmax <<<"$(stats "${game_ms[@]}")"
read -r bm bmin bmax <<<"$(stats "${bare_ms[@]}")"
read -r gk gkmin gkmax <<<"$(stats "${game_kb[@]}")"
read -r bk bkmin bkmax <<<"$(stats "${bare_kb[@]}")"

echo "$runs runs each, interleaved, after one uncounted run each; Xvfb $display, no window manager;" \
    "LANG ${locale:-unset}${runner:+; under $("$wine64" --version)}"
echo "start-up: process start to main window mapped (MapNotify); memory: VmHWM 1 s after mapping"
awk -v gm="$gm" -v gmin="$gmin" -v gmax="$gmax" -v bm="$bm" -v bmin="$bmin" -v bmax="$bmax" \
    -v gk="$gk" -v gkmin="$gkmin" -v gkmax="$gkmax" -v bk="$bk" -v bkmin="$bkmin" -v bkmax="$bkmax" '
    BEGIN {
        printf "%-22s %9s %9s %9s\n", "", "median", "min", "max"
        printf "%-22s %9.1f %9.1f %9.1f\n", "FiveGame start-up ms", gm, gmin, gmax
        printf "%-22s %9.1f %9.1f %9.1f\n", "BareWindow start-up ms", bm, bmin, bmax
        printf "%-22s %9.2f\n", "ratio game/bare", gm / bm
        printf "%-22s %9.1f %9.1f %9.1f\n", "FiveGame VmHWM MiB", gk / 1024, gkmin / 1024, gkmax / 1024
        printf "%-22s %9.1f %9.1f %9.1f\n", "BareWindow VmHWM MiB", bk / 1024, bkmin / 1024, bkmax / 1024
        printf "%-22s %9.2f\n", "ratio game/bare", gk / bk
    }'
