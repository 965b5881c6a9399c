# What a Windows screen reader is given through UI Automation, under Wine: the tests' own
# stand-in for Windows' UI Automation core (tests/windows/uia/UiaCore.cpp), enabled for the game
# alone, writes down every event with what its element says, and what a reader is given to voice
# of it; the tests' client (UiaClient.cpp) comes to the game's window as a reader does and works
# it. Sourced after xgame.sh and wine.sh, after wine_init.
#
#   uia_init              puts the stand-in into the prefix's system32 in place of Wine's own
#                         (put back at exit); the client and the stand-in come from
#                         $wine_build/uia
#   uia_start_game EXE    starts the game as wine_start_game does, with the stand-in enabled for
#                         it alone, writing into $work/uia.log, and a screen reader said to run
#                         (SPI_SETSCREENREADER, for this session of Wine's server only); the
#                         client comes to Form1 as soon as it shows
#   uia COMMAND...        a command of the client: tree, count PATH, name PATH, grid PATH,
#                         grid-item PATH ROW COLUMN, invoke PATH, set-focus PATH, set-value PATH
#                         TEXT, await PATH COUNT [SECONDS], focused (UiaClient.cpp has them all)
#   utterances            what a reader was given to voice, one a line; with it, transcript.sh's
#                         speech_mark, speech_since, await_speech, refute_speech and say_after

source "${BASH_SOURCE[0]%/*}/transcript.sh"
reader_said='a Windows screen reader was given'
reader_missed='a Windows screen reader was not given'

uia() {
    timeout 60 "$wine64" "$wine_build/uia/UiaClient.exe" "$@" | tr -d '\r'
}

uia_init() {
    uia_system32=$WINEPREFIX/drive_c/windows/system32
    [ -f "$wine_build/uia/uiautomationcore.dll" ] ||
        fail "no stand-in core at $wine_build/uia/uiautomationcore.dll"
    cp "$uia_system32/uiautomationcore.dll" "$work/wine-uiautomationcore.dll"
    cp "$wine_build/uia/uiautomationcore.dll" "$uia_system32/uiautomationcore.dll"
    : >"$work/uia.log"
}

uia_start_game() {
    wine_load_layout
    # Set just before the game, while Wine's server runs on: it keeps the setting no longer.
    uia screen-reader on >/dev/null || fail "no screen reader could be said to run"
    uia connect Form1 60 >"$work/connect.log" 2>&1 &
    local connecting=$!
    FIVEGAME_UIA_LOG="Z:$work/uia.log" WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
        wine_run "$@" 2>"$work/stderr" &
    pid=$!
    wid=$(await_window '^Form1$' 60) || true
    [ -n "$wid" ] || fail "no window named Form1 appeared"
    wait "$connecting" || fail "the client did not come to Form1: $(cat "$work/connect.log")"
    wine_probe Form1 || fail "Windows knows no window Form1"
    main_left=$client_left main_top=$client_top
}

utterances() {
    { grep -a $'^say\t' "$work/uia.log" || true; } | cut -f 2-
}

if declare -F harness_on_fail >/dev/null; then
    eval "uia_$(declare -f harness_on_fail)"
fi
harness_on_fail() {
    if declare -F uia_harness_on_fail >/dev/null; then uia_harness_on_fail; fi
    if [ -s "${work:-}/uia.log" ]; then
        echo "--- the last things a reader was given:"
        utterances | tail -n 15
        echo "--- the last events:"
        grep -av $'^say\t' "$work/uia.log" | tail -n 15
        if [ -n "${pid:-}" ] && running "$pid"; then
            echo "--- the game's tree:"
            uia tree || true
        fi
    fi
}

harness_on_cleanup() {
    if [ -f "${work:-}/wine-uiautomationcore.dll" ]; then
        cp "$work/wine-uiautomationcore.dll" "$uia_system32/uiautomationcore.dll"
    fi
}
