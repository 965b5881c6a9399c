# Driving the real game as a screen reader does, through the accessibility bus (AT-SPI), on a
# session bus of the test's own. Sourced after xgame.sh, whose scratch folder, cleanup and
# fail it shares. Needs dbus, at-spi2-core and python3-pyatspi (scripts/setup installs them).
#
#   in_private_session SCRIPT [ARGS...]  runs the script inside a session bus of its own
#   run_in_private_sessions SCRIPT [ARGS...] [-- VALUE...]   a script's start: outside a
#                         session of its own, runs the script again inside one, once for each
#                         value given as its last argument (or once), and exits; inside, returns
#   atspi_start           the accessibility bus, its registry and an event listener; exports
#                         what makes Qt talk to it
#   atspi COMMAND [ARGS...]   tests/e2e/atspi_driver.py on the program $pid (see its help); a
#                         failure fails the test, atspi_try only returns it
#   atspi_start_game PROGRAM [ARGS...]   starts it, waits for "Form1" on the bus: sets $pid
#   event_mark, await_event PATTERN [SECONDS]   the events heard since the mark, by number

atspi_driver=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/atspi_driver.py")
# Debian's Python, whose packages hold the AT-SPI bindings, whatever python3 is first on PATH.
atspi_python=/usr/bin/python3

# dbus-run-session ends the session bus when the script ends, however it ends.
in_private_session() {
    FIVEGAME_PRIVATE_SESSION=1 dbus-run-session -- "$@"
}

run_in_private_sessions() {
    [ "${FIVEGAME_PRIVATE_SESSION:-}" = 1 ] && return 0
    local fixed=() value
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        fixed+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    if [ $# -eq 0 ]; then
        in_private_session "${fixed[@]}"
        exit
    fi
    for value in "$@"; do
        echo "=== $value"
        in_private_session "${fixed[@]}" "$value" || exit
    done
    exit 0
}

# Waits up to $2 seconds until the session bus has an owner for the name $1.
await_bus_name() {
    local tenths=$((${2:-20} * 10))
    for _ in $(seq "$tenths"); do
        grep -q true <<<"$(dbus-send --session --print-reply=literal \
            --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
            "string:$1" 2>/dev/null)" && return 0
        sleep 0.1
    done
    return 1
}

atspi_start() {
    [ "${FIVEGAME_PRIVATE_SESSION:-}" = 1 ] || fail "atspi_start outside in_private_session"
    [ -x "$atspi_python" ] && "$atspi_python" -c 'import pyatspi' 2>/dev/null ||
        fail "no AT-SPI bindings for $atspi_python (scripts/setup installs python3-pyatspi)"
    # An address inherited from a desktop session would take the registry, the program and the
    # driver elsewhere; they find this bus through the session bus (on X11, the root window).
    unset AT_SPI_BUS_ADDRESS
    # The bus's socket goes into $XDG_RUNTIME_DIR, which harness_init made private.
    local launcher registry
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi-bus.log" &
    launcher=$!
    harness_pids+=("$launcher")
    # Asked before the launcher owns its name, the session bus would start a second one.
    await_bus_name org.a11y.Bus 20 || fail "the accessibility bus launcher did not start"
    # The bus's own daemon, should the launcher fail to stop it.
    # shellcheck disable=SC2207
    harness_pids+=($(ps -o pid= --ppid "$launcher"))
    atspi_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d ' ')
    [ -n "$atspi_address" ] || fail "the accessibility bus has no address"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

    # Listening from before the program starts: Qt sends only the events that a listener has
    # asked for, and it learns of the listeners as it starts.
    : >"$work/events"
    "$atspi_python" "$atspi_driver" listen "$work/events" object:state-changed:focused focus: \
        object:property-change:accessible-name object:state-changed:showing \
        2>"$work/listener.log" &
    harness_pids+=("$!")
    for _ in $(seq 200); do
        grep -q '^ready$' "$work/events" && break
        sleep 0.1
    done
    grep -q '^ready$' "$work/events" ||
        fail "the event listener did not start: $(cat "$work/listener.log")"
    # The registry was started by the bus for the listener: it is ours to stop too.
    registry=$(dbus-send --bus="$atspi_address" --print-reply=literal \
        --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry |
        awk '{ print $2 }')
    [ -n "$registry" ] || fail "no accessibility registry"
    harness_pids+=("$registry")
    echo "accessibility bus $atspi_address, registry process $registry"
}

# The driver on the program, bounded in time whatever happens on the bus.
atspi_try() {
    timeout -k 2 60 "$atspi_python" "$atspi_driver" --pid "${pid:?no program running}" "$@"
}

atspi() { atspi_try "$@" || fail "atspi $*"; }

# What a failure shows besides the program's error output.
harness_on_fail() {
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then
        echo "--- the program's accessible tree:"
        atspi_try tree 2>&1 || true
        echo "--- the applications on the bus:"
        atspi_try apps 2>&1 || true
    fi
    if [ -s "$work/events" ]; then
        echo "--- the last events heard:"
        tail -n 20 "$work/events"
    fi
}

# Starts the program and waits for its main window on the accessibility bus; sets $pid.
atspi_start_game() {
    load_layout "$1"
    "$@" 2>"$work/stderr" &
    pid=$!
    atspi await frame:Form1 >/dev/null || fail "no window Form1 on the accessibility bus"
}

event_mark() { event_seen=$(wc -l <"$work/events"); }

# Waits up to $2 seconds (default 10) for an event line since the mark that matches the
# (extended) pattern, and prints it after its number. Events of one change may come in any
# order, so the mark stays where it is.
await_event() {
    local tenths=$((${2:-10} * 10)) line
    for _ in $(seq "$tenths"); do
        line=$(grep -n -E -m 1 "$1" <(tail -n "+$((event_seen + 1))" "$work/events")) && {
            echo "$((event_seen + ${line%%:*})):${line#*:}"
            return 0
        }
        sleep 0.1
    done
    return 1
}
