#!/usr/bin/env bash
# The blind player's game by keyboard (tests/e2e/blind_game.sh) in a browser, with the real
# screen reader, Orca, reading the page (platform/web/PageReader) under openbox on a virtual
# screen, what it says read from its own log, as e2e_orca does on the desktop. The browser
# shows the page alone (kiosk), so that the page's pixels are the screen's. Once under each
# locale, each in a session of its own; the page's language is the locale's.
# Usage: e2e_orca_web.sh BUILD_DIR ENGINE [LANG]   (ENGINE: firefox or chromium)
set -euo pipefail
here=$(dirname "$0")
source "$here/../../scripts/lib/xgame.sh"
source "$here/../../scripts/lib/atspi.sh"
source "$here/../../scripts/lib/orca.sh"
build=$(realpath "$1")
engine=$2
case $engine in
firefox | chromium) ;;
*) echo "no engine $engine: firefox or chromium" >&2 && exit 2 ;;
esac

# Orca reading a browser now and then falls behind on a busy machine and lets a focus or a
# message go unsaid (about one run in fifteen here): each locale that fails is played once more,
# and the first failure is shown.
if [ -z "${FIVEGAME_PRIVATE_SESSION:-}" ] && [ -z "${FIVEGAME_ORCA_WEB_TRY:-}" ]; then
    for lang in ${3:-zh_CN.UTF-8 C.UTF-8}; do
        FIVEGAME_ORCA_WEB_TRY=1 "$0" "$build" "$engine" "$lang" && continue
        echo "=== $lang failed; played once more"
        FIVEGAME_ORCA_WEB_TRY=1 "$0" "$build" "$engine" "$lang" || exit 1
    done
    exit 0
fi
# shellcheck disable=SC2086
run_in_private_sessions "$0" "$build" "$engine" -- ${3:-zh_CN.UTF-8 C.UTF-8}
lang=$3

harness_init
x_start 1280x800x24
wm_start
atspi_start
orca_start "$lang"

case $lang in
zh_CN*) voice=cmn page_language=zh-CN ;;
*) voice=en page_language=en-US ;;
esac

# The build served as a static host would, on a port of its own.
/usr/bin/python3 "$here/../../scripts/lib/web_server.py" "$build" 0 >"$work/server.log" 2>&1 &
harness_pids+=($!)
for _ in $(seq 100); do
    address=$(sed -n 's|.*Open \(http://[^ ]*/\).*|\1|p' "$work/server.log")
    [ -n "$address" ] && break
    sleep 0.1
done
[ -n "$address" ] || fail "the web server did not start: $(cat "$work/server.log")"
page=${address}FiveGame.html

firefox_start() {
    local profile=$work/firefox
    mkdir -p "$profile"
    # A profile of its own: the page's language, nothing asked at the first start, nothing
    # fetched from elsewhere.
    cat >"$profile/user.js" <<EOF
user_pref("intl.accept_languages", "$page_language");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("accessibility.force_disabled", 0);
user_pref("browser.startup.firstrunSkipsHomepage", true);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("datareporting.policy.firstRunURL", "");
user_pref("browser.newtabpage.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("widget.use-xdg-desktop-portal.file-picker", 0);
user_pref("widget.use-xdg-desktop-portal.mime-handler", 0);
user_pref("widget.use-xdg-desktop-portal.settings", 0);
user_pref("widget.use-xdg-desktop-portal.location", 0);
user_pref("widget.use-xdg-desktop-portal.open-uri", 0);
EOF
    GNOME_ACCESSIBILITY=1 MOZ_CRASHREPORTER_DISABLE=1 LANG=$lang \
        firefox-esr --no-remote --profile "$profile" --kiosk "$page" \
        >"$work/browser.log" 2>&1 &
    browser=$!
    harness_pids+=("$browser")
}

chromium_start() {
    local flags=(--no-first-run --no-default-browser-check --disable-background-networking
        --disable-component-update --disable-sync --disable-default-apps --disable-extensions
        --user-data-dir="$work/chromium" --force-renderer-accessibility --lang="$page_language"
        --use-angle=swiftshader --enable-unsafe-swiftshader --password-store=basic --kiosk)
    # The sandbox cannot start as root; for anyone else it stays.
    [ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
    # Debian's Chromium speaks English alone without chromium-l10n, whatever --lang says: the
    # page is told the language through the languages the profile accepts, as a Chinese
    # player's Chromium tells it, and nothing offers to translate it.
    mkdir -p "$work/chromium/Default"
    printf '{"intl": {"accept_languages": "%s"}, "translate": {"enabled": false}}\n' \
        "$page_language" >"$work/chromium/Default/Preferences"
    LANG=$lang chromium "${flags[@]}" "$page" >"$work/browser.log" 2>&1 &
    browser=$!
    harness_pids+=("$browser")
}

# The browser's application on the accessibility bus: its process, which the driver's paths
# start from.
browser_process() {
    local name
    case $engine in
    firefox) name='Firefox' ;;
    chromium) name='Chromium' ;;
    esac
    timeout 20 "$atspi_python" "$atspi_driver" apps 2>/dev/null |
        awk -v name="$name" 'index($0, name) { print $1; exit }'
}

reader_start() {
    "${engine}_start"
    for _ in $(seq 300); do
        pid=$(browser_process) || true
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || fail "the browser is not on the accessibility bus: $(tail -n 20 "$work/browser.log")"
    # The page downloads and compiles the program first: up to a minute on a busy machine.
    atspi_try --timeout 55 await 'table:棋盘' >/dev/null ||
        fail "no board on the page for screen readers: $(tail -n 20 "$work/browser.log")"
}
# The browsers name an element's one action each their own way.
reader_press() {
    local action
    for action in press click activate jump select; do
        atspi_try press "$1" "$action" 2>/dev/null && return 0
    done
    atspi press "$1"
}
reader_await() { atspi await "$1" "$2"; }
# A browser's edit box is an "entry" to AT-SPI, Qt's a "text". Firefox takes no text set through
# AT-SPI into a page's edit box (it says it did and leaves the box as it was), so in both
# browsers the reader does what its user does: moves onto the box, selects what it holds and
# types.
reader_set_text() {
    local path=${1//text:/entry:}
    atspi focus "$path" >/dev/null
    atspi await-focused entry "${path##*:}" >/dev/null
    xdotool key ctrl+a
    xdotool type "$2"
    atspi await-text "$path" "$2" >/dev/null
}

# The page has no windows of the X server's: the settings dialog is found, and clicked, as the
# page's readers are told it lies on the screen.
await_window() {
    [ "$1" = '^Setting$' ] || fail "no window $1 on the page"
    atspi await 'dialog:Setting' >/dev/null && echo page
}
dialog_line_colour=('push button:线条颜色，#ff0000')
dialog_click() {
    local extents x y w h
    extents=$(atspi extents "dialog:Setting/$1") || fail "no $1 in the settings dialog"
    read -r x y w h <<<"$(sed -n 's/.*: \([0-9]*\)x\([0-9]*\) at (\(-\?[0-9]*\), \(-\?[0-9]*\))$/\3 \4 \1 \2/p' <<<"$extents")"
    [ -n "$h" ] || fail "no place for $1: $extents"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# The program's end: the page says so, with the button that starts it again.
await_exit() {
    atspi await 'table:棋盘' 0 >/dev/null || fail "the board is still there after $1"
    atspi await 'push button:重新开始' >/dev/null || fail "the page does not offer to start again"
}

# Orca names a table whenever the focus comes into it from outside (its context on the web).
board_named_on_return=1
source "$here/../e2e/blind_game.sh"
blind_game
blind_game_end

grep -a -q -E "SD rate .*, language $voice"$'\r'"?\$" "$work/orca.log" ||
    fail "Orca did not speak in the $voice voice"
echo "Orca spoke in the $voice voice"
