# What a screen reader voiced, or was given to voice, read as a transcript of utterances: shared
# by orca.sh (Orca's own log) and uia.sh (the stand-in for Windows' UI Automation core). The
# harness that sources this defines `utterances`, every utterance so far, one a line, and sets
# how a failure names what the reader did and did not do: $reader_said ("Orca said") and
# $reader_missed ("Orca did not say").
#
#   speech_mark           the utterances from here on are the ones speech_since and
#                         await_speech see
#   speech_since          every utterance since the mark, one a line
#   await_speech PATTERN...   waits up to $speech_timeout seconds (default 15) until the
#                         utterances since the mark hold, in order, one matching each
#                         (extended, anchored at the start) pattern; prints them; a failure
#                         prints all that was said since the mark
#   refute_speech PATTERN  fails if an utterance since the mark matches
#   say_after KEY PATTERN...   presses the key (xdotool) and awaits the patterns

speech_mark() { speech_seen=$(utterances | wc -l); }

speech_since() { utterances | tail -n "+$((speech_seen + 1))"; }

# Whether the utterances since the mark hold the patterns in order.
speech_holds() {
    speech_since | awk -v patterns="$(printf '%s\n' "$@")" '
        BEGIN { n = split(patterns, want, "\n"); k = 1 }
        k <= n && $0 ~ ("^" want[k]) { k++ }
        END { exit k <= n }'
}

await_speech() {
    local tenths=$((${speech_timeout:-15} * 10))
    for _ in $(seq "$tenths"); do
        if speech_holds "$@"; then
            printf '  said: %s\n' "$(speech_since | paste -sd '|')"
            return 0
        fi
        sleep 0.1
    done
    echo "--- $reader_said since the step began:" >&2
    speech_since >&2
    fail "$reader_missed, in this order: $*"
}

refute_speech() {
    if speech_since | grep -E "^$1" >/dev/null; then
        echo "--- $reader_said since the step began:" >&2
        speech_since >&2
        fail "$reader_said '$1'"
    fi
}

say_after() {
    local key=$1
    shift
    speech_mark
    xdotool key "$key"
    await_speech "$@"
}
