# Shared by the benchmark scripts, which source it: a clock and an X server of their own.
# Callers set $work (a scratch folder) and define fail.

# Sets now to the microseconds since the epoch, without forking (date would add a process
# start to each stamp).
now_us() {
    local t=$EPOCHREALTIME
    now=$((10#${t/[.,]/}))
}

# Starts Xvfb on a free display, waits until it accepts clients, exports DISPLAY and sets xvfb
# to its process id. -displayfd picks the number and writes it once the server is ready.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do
        grep -q . "$work/display" 2>/dev/null && break
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(tail -n 5 "$work/xvfb.log")"
        sleep 0.05
    done
    grep -q . "$work/display" || fail "Xvfb gave no display number"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}
