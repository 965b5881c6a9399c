# Drives the real game from outside its process on an X display: sourced by the end-to-end
# tests and the screenshot script. Needs xdotool and ImageMagick; callers set $work (a scratch
# folder) and call start_game first. Coordinates are the screen's pixels; a caller that runs
# the game at a whole screen scale (QT_SCALE_FACTOR) sets $scale to it.

fail() {
    echo "FAIL: $*" >&2
    if [ -s "${work:-}/stderr" ]; then
        echo "--- the program's error output:" >&2
        tail -n 40 "$work/stderr" >&2
    fi
    exit 1
}

# Starts the program and waits for its main window; sets $pid and $wid.
start_game() {
    "$1" 2>"$work/stderr" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | awk 'NR == 1') ||
        fail "no window named Form1 appeared"
}

# Captures the main window into $work/shot.png.
shot() { import -window "$wid" "$work/shot.png"; }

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

# Where the board starts below the menu bar: its grid's top line, 20 pixels down, is the
# first red pixel of the column at x = 25 (both times the scale).
board_top() {
    local s=${scale:-1} grid_top
    shot
    grid_top=$(convert "$work/shot.png" -crop "1x$((200 * s))+$((25 * s))+0" +repage txt:- |
        awk -F'[,:]' '/#FF0000/ && !found { print $2; found = 1 }')
    [ -n "$grid_top" ] || fail "no red grid line found"
    echo $((grid_top - 20 * s))
}

# The x of the middle of the n-th menu caption: the captions are the clusters of dark pixels
# in the band above the board.
menu_x() {
    local n=$1 band=$2 width=$((726 * ${scale:-1}))
    shot
    convert "$work/shot.png" -crop "${width}x${band}+0+0" +repage -colorspace gray \
        -threshold 50% -negate -filter box -resize "${width}x1!" txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /gray\(0\)|#000000/ { print $1 }' |
        awk -v n="$n" -v gap=$((6 * ${scale:-1})) 'NR == 1 || $1 - last > gap { k++; first[k] = $1 }
             { last = $1; end[k] = $1 } END { if (k >= n) print int((first[n] + end[n]) / 2) }'
}

# Clicks a point of the main window.
click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
