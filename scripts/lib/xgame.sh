# The one harness for driving the real game from outside its process on an X server of its
# own: sourced by the end-to-end tests, the screenshot script and the benchmarks. Needs Xvfb,
# xdotool and ImageMagick (scripts/setup installs them).
#
#   harness_init          a scratch folder $work, and everything started here stopped at exit;
#                         FIVEGAME_KEEP_FAILED=DIR keeps the folder of a failed test in DIR
#   x_start [WxHxD]       a private Xvfb (default 1024x768x24); exports DISPLAY
#   wayland_start [WxH] [COMPOSITOR]   a private headless Wayland compositor instead: weston
#                         (the default), sway, cage or mutter, at 1024x768 unless told; exports
#                         WAYLAND_DISPLAY, unsets DISPLAY; wayland_shot captures weston's screen
#   start_game PROGRAM [ARGS...]   starts it, waits for its main window: sets $pid and $wid,
#                         and the game's layout (load_layout)
#   set_board_size COLUMNS ROWS    "设置", both size boxes, "确定"; waits for the dialog to go
#
# Coordinates are the screen's pixels; a caller that runs the game at a whole screen scale
# (QT_SCALE_FACTOR) sets $scale to it.

# The game's layout, as its own classes lay it out: FiveGameLayout, beside the program, prints
# it (board_margin_x, board_margin_y, board_cell, board_width, board_height, main_width,
# main_height, menu_height, status_height, dialog_width, dialog_height, and the middles of the
# settings dialog's controls: dialog_columns_box, dialog_rows_box, dialog_ok,
# dialog_line_colour, with dialog_player_two_colour_at, the swatch's top left corner).
load_layout() {
    local probe
    probe=$(dirname "$(realpath "$1")")/FiveGameLayout
    [ -x "$probe" ] || return 0
    eval "$(QT_QPA_PLATFORM=offscreen "$probe" 2>/dev/null)"
}

fail() {
    echo "FAIL: $*" >&2
    # A harness sourced beside this one may show more of what it saw.
    if declare -F harness_on_fail >/dev/null; then harness_on_fail >&2; fi
    if [ -s "${work:-}/stderr" ]; then
        echo "--- the program's error output:" >&2
        tail -n 40 "$work/stderr" >&2
    fi
    exit 1
}

harness_pids=()

# Whether the process is still running: a zombie has ended, though nobody may reap it.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

# Whether the process is still in the process table: ended but not yet reaped counts.
present() { [ -e "/proc/$1" ]; }

# The process's state letter, its parent and the parent's command, for a failure's message.
describe_process() {
    local stat state parent
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo "process $1 (gone)"; return; }
    stat=${stat##*) }
    read -r state parent _ <<<"$stat"
    echo "process $1 (state $state, parent $parent: $(tr '\0' ' ' <"/proc/$parent/cmdline" 2>/dev/null))"
}

# The exit trap: ends the script with the status it ended with ($?), or with the one given.
harness_cleanup() {
    local status=${1:-$?} process i
    # A harness sourced beside this one may stop its own processes first, in an order of its
    # own; a failure there fails the test.
    if declare -F harness_on_cleanup >/dev/null && ! harness_on_cleanup; then status=1; fi
    # The game first, then the rest in the reverse order of starting, the X server last.
    for ((i = ${#harness_pids[@]} - 1; i >= -1; i--)); do
        process=${pid:-}
        [ "$i" -ge 0 ] && process=${harness_pids[i]}
        if [ -n "$process" ]; then kill "$process" 2>/dev/null || true; fi
    done
    # Not every process started here is a child (a bus starts some itself): each gets five
    # seconds to end, then is killed.
    for process in "${pid:-}" "${harness_pids[@]}"; do
        [ -n "$process" ] || continue
        for _ in $(seq 50); do
            running "$process" || break
            sleep 0.1
        done
        if running "$process"; then kill -9 "$process" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    # Asked to, a failed test leaves its scratch folder (its logs) for reading.
    if [ "$status" -ne 0 ] && [ -n "${FIVEGAME_KEEP_FAILED:-}" ] && [ -n "${work:-}" ]; then
        mkdir -p "$FIVEGAME_KEEP_FAILED"
        cp -r "$work" "$FIVEGAME_KEEP_FAILED/" 2>/dev/null || true
        echo "its scratch folder is kept in $FIVEGAME_KEEP_FAILED/$(basename "$work")" >&2
    fi
    [ -n "${work:-}" ] && rm -rf "$work"
    exit "$status"
}

harness_init() {
    work=$(mktemp -d)
    pid=
    trap harness_cleanup EXIT
    # Stopped from outside (a test's time limit), the script still cleans up.
    trap 'exit 143' TERM
    trap 'exit 130' INT
    # A session's runtime folder of its own, as a desktop session gives one.
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
}

# Starts Xvfb on a free display and waits until it accepts clients: -displayfd picks the number
# and writes it once the server is ready.
x_start() {
    local screen=${1:-1024x768x24} xvfb
    # -noreset: root window properties set by the caller survive its tools disconnecting.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    harness_pids+=("$xvfb")
    for _ in $(seq 200); do
        grep -q . "$work/display" 2>/dev/null && break
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(tail -n 5 "$work/xvfb.log")"
        sleep 0.05
    done
    grep -q . "$work/display" || fail "Xvfb gave no display number"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Starts a headless weston on a socket of its own in the private runtime folder and waits for
# the socket. It reads no weston.ini; its debug protocol, which only clients of this private
# compositor reach, lets wayland_shot capture the screen.
wayland_start() {
    local size=${1:-1024x768} compositor=${2:-weston} socket=fivegame-$$ server
    local log=$work/$compositor.log
    # The wlroots compositors (sway, cage) name their socket themselves: the first one in the
    # private runtime folder is theirs.
    local wlroots=(env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
    case $compositor in
    weston)
        weston --backend=headless-backend.so --socket="$socket" --no-config --use-pixman --debug \
            --idle-time=0 --width="${size%x*}" --height="${size#*x}" --log="$log" 2>"$log.err" &
        ;;
    sway)
        printf 'output HEADLESS-1 resolution %s\n' "$size" >"$work/sway.conf"
        "${wlroots[@]}" sway --config "$work/sway.conf" >"$log" 2>&1 &
        socket=wayland-1
        ;;
    cage)
        # A kiosk: it shows its own program (here one that does nothing) and takes others' too.
        "${wlroots[@]}" cage -- sleep infinity >"$log" 2>&1 &
        socket=wayland-0
        ;;
    mutter)
        mutter --headless --wayland --no-x11 --virtual-monitor "$size" \
            --wayland-display="$socket" >"$log" 2>&1 &
        ;;
    *) fail "no such compositor: $compositor" ;;
    esac
    server=$!
    harness_pids+=("$server")
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        kill -0 "$server" 2>/dev/null || fail "$compositor did not start: $(tail -n 5 "$log")"
        sleep 0.05
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "$compositor made no socket"
    export WAYLAND_DISPLAY=$socket
    unset DISPLAY
}

# Captures weston's whole screen into $work/shot.png.
wayland_shot() {
    rm -f "$work"/wayland-screenshot*.png
    (cd "$work" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
    mv "$work"/wayland-screenshot*.png "$work/shot.png"
}

# Sets now to the microseconds since the epoch, without forking (date would add a process
# start to each stamp).
now_us() {
    local t=$EPOCHREALTIME
    now=$((10#${t/[.,]/}))
}

# The ids of the visible windows whose names match the (bash) pattern. xdotool's own --name
# search cannot match names outside Latin-1, such as Qt's Chinese dialog titles.
windows_named() {
    local window name
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        name=$(xdotool getwindowname "$window" 2>/dev/null) || continue
        [[ $name =~ $1 ]] && echo "$window"
    done
}

# Waits up to $2 seconds (default 20) for a visible window whose name matches the pattern and
# prints its id.
await_window() {
    local tenths=$((${2:-20} * 10)) found
    for _ in $(seq "$tenths"); do
        found=$(windows_named "$1" | awk 'NR == 1')
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds (default 10) until no visible window's name matches the pattern.
await_gone() {
    local tenths=$((${2:-10} * 10))
    for _ in $(seq "$tenths"); do
        [ -z "$(windows_named "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts the program and waits for its main window; sets $pid and $wid.
start_game() {
    load_layout "$1"
    "$@" 2>"$work/stderr" &
    pid=$!
    wid=$(await_window '^Form1$') || true
    [ -n "$wid" ] || fail "no window named Form1 appeared"
}

# Waits up to five seconds for the program to end; fails if it does not or if its status is
# not 0.
await_exit() {
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "still running after ${1:-the command}"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exited with status $status"
}

# Captures the main window into $work/shot.png.
shot() { import -window "${1:-$wid}" "$work/shot.png"; }

# The colour of a pixel of the last capture, as RRGGBB.
pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info:; }

# Waits up to five seconds for the pixel at (x, y) of the window to take the colour.
await_pixel() {
    local x=$1 y=$2 want=$3 got=
    for _ in $(seq 50); do
        shot
        got=$(pixel "$x" "$y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "pixel ($x, $y) is $got, expected $want"
}

# Where the board starts below the menu bar: its grid's top line, board_margin_y pixels down,
# is the first red pixel of the column board_margin_x + 5 pixels in (both times the scale).
# A window mapped may not be painted yet: up to five seconds are waited for the grid.
board_top() {
    local s=${scale:-1} grid_top=
    for _ in $(seq 50); do
        shot
        grid_top=$(convert "$work/shot.png" -crop "1x$((200 * s))+$(((board_margin_x + 5) * s))+0" \
            +repage txt:- | awk -F'[,:]' '/#FF0000/ && !found { print $2; found = 1 }')
        [ -n "$grid_top" ] && break
        sleep 0.1
    done
    [ -n "$grid_top" ] || fail "no red grid line found"
    echo $((grid_top - board_margin_y * s))
}

# The middle of a column or a row of the board at its design geometry, in screen pixels from
# the board's top left corner.
cell_x() { echo $(((board_margin_x + $1 * board_cell + board_cell / 2) * ${scale:-1})); }
cell_y() { echo $(((board_margin_y + $1 * board_cell + board_cell / 2) * ${scale:-1})); }

# The x of the middle of the n-th menu caption: the captions are the clusters of dark pixels
# in the band above the board.
menu_x() {
    local n=$1 band=$2 width=$((board_width * ${scale:-1}))
    shot
    convert "$work/shot.png" -crop "${width}x${band}+0+0" +repage -colorspace gray \
        -threshold 50% -negate -filter box -resize "${width}x1!" txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /gray\(0\)|#000000/ { print $1 }' |
        awk -v n="$n" -v gap=$((6 * ${scale:-1})) 'NR == 1 || $1 - last > gap { k++; first[k] = $1 }
             { last = $1; end[k] = $1 } END { if (k >= n) print int((first[n] + end[n]) / 2) }'
}

# Clicks the n-th menu caption; the caption itself names it when it is not found. Needs $top.
click_menu() {
    local x
    x=$(menu_x "$1" "$top")
    [ -n "$x" ] || fail "menu caption $2 not found"
    click_at "$x" $((top / 2))
}

# Clicks a point of a window (the main window unless a third argument names another).
click_at() { xdotool mousemove --window "${3:-$wid}" "$1" "$2" click 1; }

# Clicks a cell of the board, whose top is $top below the window's top.
click_cell() { click_at "$(cell_x "$1")" $((top + $(cell_y "$2"))); }

# A game won by clicks: the side to move fills row 0 and the other side row 1, and the first
# side's fifth stone, on (4, 0), completes five. Needs $top.
win_by_clicks() {
    local column
    for column in 0 1 2 3; do
        click_cell "$column" 0
        click_cell "$column" 1
    done
    click_cell 4 0
}

# Clicks the settings dialog $dialog at a point of its layout, then runs any further xdotool
# commands given.
dialog_click() {
    local x=$1 y=$2 s=${scale:-1}
    shift 2
    xdotool mousemove --window "$dialog" $((x * s)) $((y * s)) click 1 "$@"
}

# "设置", then both size boxes, then "确定"; waits for the dialog to close and sets $dialog to
# its window. Needs $top.
set_board_size() {
    local settings_x
    settings_x=$(menu_x 1 "$top")
    [ -n "$settings_x" ] || fail "menu caption 设置 not found"
    click_at "$settings_x" $((top / 2))
    dialog=$(await_window '^Setting$' 10) || true
    [ -n "$dialog" ] || fail "the settings dialog did not appear after a click on 设置"
    dialog_click "${dialog_columns_box[@]}" key ctrl+a type -- "$1"
    dialog_click "${dialog_rows_box[@]}" key ctrl+a type -- "$2"
    dialog_click "${dialog_ok[@]}"
    await_gone '^Setting$' 10 || fail "the settings dialog is still open after 确定"
}
