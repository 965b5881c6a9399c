#!/usr/bin/env bash
# A blind player's game by keyboard (blind_game.sh, the game e2e_orca plays with Orca on Linux),
# under Wine, with what UI Automation gives a Windows screen reader, read through the tests' own
# stand-in for Windows' UI Automation core, with a screen reader said to run: the same names,
# focus changes and texts to speak, in the same order. Then the board as a grid: its rows and
# columns, each cell's place; a cell's SetFocus moves the cursor there and its Invoke plays that
# cell. Once under each locale, each game in Wine's server of its own.
# Usage: e2e_uia.sh BUILD_DIR path/to/FiveGame.exe [LANG]   (WINEPREFIX: the Windows to run in)
set -euo pipefail
here=$(dirname "$0")
build=$1
game=$2
if [ -z "${3:-}" ]; then
    for lang in zh_CN.UTF-8 C.UTF-8; do
        "$0" "$build" "$game" "$lang" || exit 1
    done
    exit 0
fi
lang=$3
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/wine.sh"
source "$here/../../scripts/lib/uia.sh"
echo "under LANG=$lang"
harness_init
x_start 1024x768x24
wine_init "$build" "${WINEPREFIX:?e2e_uia.sh needs WINEPREFIX, the Windows to run in}"
uia_init

reader_start() { LANG=$lang uia_start_game "$game"; }
reader_press() { uia invoke "$1" >/dev/null || fail "Invoke on $1 failed"; }
reader_await() { uia await "$1" "$2" 10 || fail "$1 did not find $2"; }
reader_set_text() { uia set-value "$1" "$2" >/dev/null || fail "SetValue on $1 failed"; }
source "$here/../e2e/blind_game.sh"
blind_game

# The 8 x 6 board, the cursor on column 5, row 3; player two to move.
echo "the board as a grid:"
expect() {
    local got
    got=$(uia "${@:2}") || fail "${*:2}: $got"
    [ "$got" = "$1" ] || fail "${*:2} gave '$got', not '$1'"
}
expect '6 x 8' grid 'table:棋盘'
expect 'row 2 column 4' grid 'table:棋盘/table cell:第5列第3行，空'
expect $'第8列第6行，空\trow 5 column 7\t棋盘' grid-item 'table:棋盘' 5 7
echo "  6 rows, 8 columns; the cursor's cell in row 2, column 4 from 0; cell (7, 5) at row 5, column 7"

echo "a cell's SetFocus moves the cursor there:"
expect $'第1列第1行，空\trow 0 column 0\t棋盘' grid-item 'table:棋盘' 0 0
speech_mark
uia set-focus 'table:棋盘/table cell:第1列第1行，空' >/dev/null || fail "SetFocus failed"
await_speech '第1列第1行，空'
say_after Right '第2列第1行，空'

echo "a cell's Invoke plays that cell, not the cursor's, and the cursor goes there:"
expect $'第6列第3行，空\trow 2 column 5\t棋盘' grid-item 'table:棋盘' 2 5
speech_mark
uia invoke 'table:棋盘/table cell:第6列第3行，空' >/dev/null || fail "Invoke on a cell failed"
await_speech "第6列第3行，$two" ".*请${one}出棋"
say_after Left '第5列第3行，空'

blind_game_end
