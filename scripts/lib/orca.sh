# A real screen reader on the test's own desktop: Orca, speaking through speech-dispatcher and
# espeak-ng into a null audio output, with every utterance read back from Orca's debug log.
# Sourced after xgame.sh and atspi.sh, inside in_private_session, after x_start and
# atspi_start. Everything it writes stays in the scratch folder: a home, configuration, data
# and cache folders of its own. Needs orca, speech-dispatcher, speech-dispatcher-espeak-ng and
# openbox (scripts/setup installs them).
#
#   wm_start              openbox on the X server, as a desktop has a window manager
#   orca_start LANG       speech-dispatcher and Orca under that locale; waits until Orca is
#                         listening
#   utterances            what Orca said, one a line; with it, transcript.sh's speech_mark,
#                         speech_since, await_speech, refute_speech and say_after

wm_start() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    harness_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# The folders a desktop session's programs read and write, all in the scratch folder.
orca_home() {
    export HOME=$work/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" \
        "$XDG_STATE_HOME"
    # ALSA reads the user's own configuration: every sound goes nowhere.
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
    # speech-dispatcher's configuration: the system's modules, our own output.
    ln -s /etc/speech-dispatcher/modules "$XDG_CONFIG_HOME/speech-dispatcher/modules"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
DefaultVolume 100
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
}

# speech-dispatcher in the foreground, on a socket of its own that Orca's client is pointed
# at (left to itself, the client would spawn a daemon that outlives the test).
speechd_start() {
    local socket=$XDG_RUNTIME_DIR/speechd.sock
    mkdir -p "$work/speechd"
    speech-dispatcher -s -t 0 -c unix_socket -S "$socket" -C "$XDG_CONFIG_HOME/speech-dispatcher" \
        -L "$work/speechd" >"$work/speechd/out.log" 2>&1 &
    harness_pids+=($!)
    for _ in $(seq 100); do
        [ -S "$socket" ] && break
        sleep 0.1
    done
    [ -S "$socket" ] || fail "speech-dispatcher made no socket: $(tail -n 5 "$work/speechd/out.log")"
    export SPEECHD_ADDRESS=unix_socket:$socket
}

# Orca's own settings: no key echo (so that what is heard is what the program said), no
# braille, speech by speech-dispatcher in the voice of the locale.
orca_settings() {
    local lang=$1 family='"lang": "en", "dialect": ""'
    case $lang in
    zh_CN*) family='"name": "Chinese (Mandarin, latin as English)", "lang": "cmn", "dialect": ""' ;;
    esac
    cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<EOF
{
    "general": {
        "enableKeyEcho": false,
        "enableEchoByCharacter": false,
        "enableEchoByWord": false,
        "enableBraille": false,
        "enableSound": false,
        "enableTutorialMessages": false,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "speechServerInfo": ["Default Synthesizer", "default"],
        "startingProfile": ["Default", "default"],
        "activeProfile": ["Default", "default"]
    },
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "voices": {
                "default": {"established": false, "family": {$family}}
            }
        }
    },
    "pronunciations": {},
    "keybindings": {}
}
EOF
}

# A failure also keeps Orca's whole log where $FIVEGAME_ORCA_LOG names, if it is set, and the
# program's error output beside it.
if declare -F harness_on_fail >/dev/null; then
    eval "atspi_$(declare -f harness_on_fail)"
fi
harness_on_fail() {
    if declare -F atspi_harness_on_fail >/dev/null; then atspi_harness_on_fail; fi
    if [ -s "${work:-}/orca.log" ]; then
        if [ -n "${FIVEGAME_ORCA_LOG:-}" ]; then
            tr -d '\r' <"$work/orca.log" >"$FIVEGAME_ORCA_LOG"
            cp "$work/stderr" "$FIVEGAME_ORCA_LOG.stderr" 2>/dev/null || true
        fi
        echo "--- the last things Orca said:"
        utterances | tail -n 15
    fi
}

orca_start() {
    local lang=${1:-C.UTF-8}
    command -v orca >/dev/null || fail "no orca (scripts/setup installs it)"
    orca_home
    orca_settings "$lang"
    speechd_start
    # One Orca a user: a second refuses to start while any process of that name is in the
    # process table, one that has ended and waits to be reaped included. (Orca's own --replace
    # would end every other Orca of the user, the test's or not.) One that is going is waited
    # for.
    local other
    for other in $(pgrep -u "$(id -u)" -x orca || true); do
        for _ in $(seq 100); do
            present "$other" || break
            sleep 0.1
        done
        ! present "$other" ||
            fail "another Orca of this user stands in the way, and Orca starts only alone: $(describe_process "$other")"
    done
    # Orca's log to its standard output, a pseudo-terminal, so that Python writes it a line at
    # a time (to a file it would buffer it); script copies it into the file as it comes.
    LANG=$lang LANGUAGE='' script -qfc "orca -u '$XDG_DATA_HOME/orca' --debug-file /dev/stdout" \
        "$work/orca.log" </dev/null >/dev/null 2>"$work/orca.err" &
    harness_pids+=($!)
    for _ in $(seq 300); do
        grep -q -a 'ORCA: Startup complete' "$work/orca.log" 2>/dev/null && break
        sleep 0.1
    done
    grep -q -a 'ORCA: Startup complete' "$work/orca.log" ||
        fail "Orca did not start: $(tail -n 20 "$work/orca.log" "$work/orca.err")"
    orca_pid=$(pgrep -u "$(id -u)" -x -n orca) || fail "Orca started, but no process of its name runs"
    echo "Orca runs under LANG=$lang"
}

# Stops Orca before everything else and waits until it has left the process table. Its parent
# (script, or the shell under it) still runs then and reaps it; stopped together, the parent
# could go first and leave it to whatever reaps orphans on the machine, which may be never,
# and the next Orca of the user would not start.
orca_stop() {
    [ -n "${orca_pid:-}" ] || return 0
    kill "$orca_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        running "$orca_pid" || break
        sleep 0.1
    done
    if running "$orca_pid"; then kill -9 "$orca_pid" 2>/dev/null || true; fi
    for _ in $(seq 50); do
        present "$orca_pid" || break
        sleep 0.1
    done
    if present "$orca_pid"; then
        echo "FAIL: Orca ended but was not reaped: $(describe_process "$orca_pid")" >&2
        orca_pid=
        return 1
    fi
    orca_pid=
}
harness_on_cleanup() { orca_stop; }

source "${BASH_SOURCE[0]%/*}/transcript.sh"
reader_said='Orca said' reader_missed='Orca did not say'

# Orca's utterances, one a line, as its log has them: "SPEECH OUTPUT: 'text'" and the voice.
utterances() {
    tr -d '\r' <"$work/orca.log" | grep -a "SPEECH OUTPUT: '" |
        sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/'\(None\|{.*\)\$//" -e 's/\.\$//'
}
