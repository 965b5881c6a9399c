#!/usr/bin/env bash
# A blind player's game by keyboard (blind_game.sh) with the real screen reader, Orca, under
# openbox on a virtual screen, reading what Orca says from its own log; and that
# speech-dispatcher spoke in the locale's voice (Mandarin under zh_CN). Once under each locale,
# each in a session of its own.
# Usage: e2e_orca.sh path/to/FiveGame [LANG]
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
source "$here/../../scripts/lib/orca.sh"
program=$(realpath "$1")

# Each locale in a session of its own; one alone when named.
# shellcheck disable=SC2086
run_in_private_sessions "$0" "$program" -- ${2:-zh_CN.UTF-8 C.UTF-8}
lang=$2

harness_init
x_start 1024x768x24
wm_start
atspi_start
orca_start "$lang"

case $lang in
zh_CN*) voice=cmn ;;
*) voice=en ;;
esac
reader_start() { LANG=$lang start_game "$program"; }
reader_press() { atspi press "$1"; }
reader_await() { atspi await "$1" "$2"; }
reader_set_text() { atspi set-text "$1" "$2"; }
source "$here/blind_game.sh"
blind_game
blind_game_end

# speech-dispatcher was asked for the locale's voice: Mandarin under zh_CN.
grep -a -q -E "SD rate .*, language $voice"$'\r'"?\$" "$work/orca.log" ||
    fail "Orca did not speak in the $voice voice"
echo "Orca spoke in the $voice voice"
