# Wine, for the build for Windows (build-windows/): sourced by the tests under Wine
# (tests/windows/), the Windows screenshot and the Windows start-up benchmark.
#
#   wine_env PREFIX       exports what every Wine run here needs: that prefix (a Windows of its
#                         own), no debugging chatter, no Mono, Gecko or Wine's menu builder
#                         (which would write desktop entries under the home folder), no
#                         session bus, and a home folder of its own, PREFIX.home
#   wine_make_prefix PREFIX   makes that Windows afresh, with the settings of wine.reg
#   wine_run PROGRAM [ARGS...]   runs a Windows program in the foreground; Qt's QT_* variables
#                         reach it (Wine passes only WINEQT_* ones, as QT_*)
#
# With xgame.sh, after harness_init and x_start, for a build folder BUILD:
#   wine_init BUILD PREFIX    runs in PREFIX (made first with wine_make_prefix), whose programs
#                         the harness ends at exit; the helpers below come from BUILD
#   wine_start_game EXE   starts it, waits for Form1: $pid, $wid, the game's layout (from
#                         BUILD/FiveGameLayout.exe) and the place of its client area (wine_probe)
#   wine_probe TITLE      what Windows says of that window (BUILD/WindowProbe.exe): client_width,
#                         client_height, client_left and client_top (the client area's corner
#                         in the window), client_x and client_y (on the screen), resizable,
#                         maximizable
#
# Wine draws each window's frame itself, inside the window's X window; so that xgame.sh's
# functions work unchanged, shot, click_at and dialog_click are redefined here to work in the
# client areas of the main window and the settings dialog.

wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

wine_env() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    export WINEQT_FORCE_STDERR_LOGGING=1
    # On an X server with no session bus, Wine's start would have the bus library start one
    # that writes under the home folder and outlives the run: an address that leads nowhere.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus
    # And a home of its own beside the prefix, where anything else it would write stays.
    export HOME=$1.home
    mkdir -p "$HOME"
}

wine_make_prefix() {
    local prefix=$1 settings
    wine_env "$prefix"
    # One left by an earlier run may still have its server.
    if [ -d "$prefix" ]; then "$wineserver" -k 2>/dev/null || true; fi
    rm -rf "$prefix" "$HOME"
    wine_env "$prefix"
    (unset DISPLAY WAYLAND_DISPLAY && timeout 240 "$wine64" wineboot --init) >"$prefix.log" 2>&1 ||
        { echo "wineboot --init failed: $(tail -n 5 "$prefix.log")" >&2; return 1; }
    # regedit takes a Windows path (a leading / would be an option); Z: is the Linux root.
    settings=$(realpath "${BASH_SOURCE[0]%/*}/wine.reg")
    timeout 60 "$wine64" regedit "Z:${settings//\//\\}" >>"$prefix.log" 2>&1 ||
        { echo "regedit failed: $(tail -n 5 "$prefix.log")" >&2; return 1; }
    # Tahoma (Wine's own) and the Chinese font in Windows' Fonts folder, where Qt's offscreen
    # platform is pointed too (wine_offscreen_fonts).
    ln -s /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
        /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$prefix/drive_c/windows/Fonts/"
    # Everything on disk, the server gone.
    timeout 60 "$wineserver" -w
    grep -q '"Managed"="N"' "$prefix/user.reg" ||
        { echo "the settings did not reach $prefix/user.reg" >&2; return 1; }
}

# Qt's offscreen platform on Windows knows no Windows fonts, only those of one folder.
wine_offscreen_fonts='C:/windows/Fonts'

wine_run() {
    local variable
    for variable in $(compgen -e); do
        case $variable in
        QT_*) export "WINE$variable=${!variable}" ;;
        esac
    done
    "$wine64" "$@"
}

wine_init() {
    wine_build=$(realpath "$1")
    wine_env "$(realpath "$2")"
    # wine_stop replaces the status the script ended with, so it is handed on.
    trap 'wine_status=$?; wine_stop; harness_cleanup "$wine_status"' EXIT
}

# Every program of the prefix ended; the server ends after them.
wine_stop() {
    "$wineserver" -k 2>/dev/null || true
}

# The layout as the Windows build's own classes lay it out, run offscreen under Wine.
wine_load_layout() {
    eval "$(WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR=$wine_offscreen_fonts \
        timeout 60 "$wine64" "$wine_build/FiveGameLayout.exe" 2>/dev/null | tr -d '\r')"
    [ -n "${board_cell:-}" ] || fail "FiveGameLayout.exe printed no layout"
}

wine_probe() {
    local answer
    answer=$(timeout 30 "$wine64" "$wine_build/WindowProbe.exe" "$1" | tr -d '\r') || return 1
    eval "$answer"
}

wine_start_game() {
    wine_load_layout
    wine_run "$@" 2>"$work/stderr" &
    pid=$!
    # A first start in a new prefix takes Wine a while.
    wid=$(await_window '^Form1$' 60) || true
    [ -n "$wid" ] || fail "no window named Form1 appeared"
    wine_probe Form1 || fail "Windows knows no window Form1"
    main_left=$client_left main_top=$client_top
}

# The main window's client area (or the whole window given) into $work/shot.png.
shot() {
    local window=${1:-$wid}
    if [ "$window" = "$wid" ]; then
        import -window "$wid" -crop "${main_width}x${main_height}+${main_left}+${main_top}" \
            +repage "$work/shot.png"
    else
        import -window "$window" "$work/shot.png"
    fi
}

# A point of the main window's client area (or of the whole window given).
click_at() {
    if [ "${3:-$wid}" = "$wid" ]; then
        xdotool mousemove --window "$wid" $(($1 + main_left)) $(($2 + main_top)) click 1
    else
        xdotool mousemove --window "$3" "$1" "$2" click 1
    fi
}

# A point of the settings dialog's client area, then any further xdotool commands.
dialog_click() {
    local x=$1 y=$2
    shift 2
    if [ "${dialog_probed:-}" != "$dialog" ]; then
        wine_probe Setting || fail "Windows knows no window Setting"
        dialog_left=$client_left dialog_top=$client_top dialog_probed=$dialog
    fi
    xdotool mousemove --window "$dialog" $((x + dialog_left)) $((y + dialog_top)) click 1 "$@"
}
