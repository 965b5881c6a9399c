#!/usr/bin/python3
"""The web build in a real browser: the page served on 127.0.0.1 and played in Debian's
Chromium, headless, through the DevTools protocol. The windows are found as the page's window
system tells them (fivegameWindows()); the board is read from the page's pixels.

Usage: e2e_web.py BUILD_DIR"""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "lib"))
import chromium  # noqa: E402
import web_server  # noqa: E402

RED, BLACK, YELLOW = (255, 0, 0), (0, 0, 0), (255, 255, 0)
WHITE, GREEN = (255, 255, 255), (0, 255, 0)
DESKTOP = (1280, 800)
PHONE = (390, 844, 3)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Game:
    """The game's page in a tab, with what the test knows of its layout."""

    def __init__(self, page, address):
        self.page = page
        page.go(address + "FiveGame.html")
        page.wait_for("document.title == 'Form1'", 60, "the main window to show")
        self.main = self.window("Form1")
        menu = [i for i in self.main["items"] if i["kind"] == "command"]
        check([i["text"] for i in menu] == ["设置", "开始", "退出", "我的博客"],
              f"the menu's commands: {[i['text'] for i in menu]}")
        self.menu_bottom = menu[0]["rect"][1] + menu[0]["rect"][3]

    def windows(self):
        return self.page.evaluate("fivegameWindows()")

    def window(self, title, timeout=10):
        return self.page.wait_for(
            f"fivegameWindows().find(w => w.title == {title!r})", timeout,
            f"a window titled {title}")

    def gone(self, title, timeout=10):
        self.page.wait_for(f"!fivegameWindows().some(w => w.title == {title!r})", timeout,
                           f"the window titled {title} to close")

    @staticmethod
    def item(window, text, kind=None):
        for item in window["items"]:
            if item["text"] == text and (kind is None or item["kind"] == kind):
                return item
        raise Failure(f"no {text!r} in the window {window['title']}: {window['items']}")

    def press(self, item):
        x, y, w, h = item["rect"]
        if self.page.touch:
            self.page.tap(x + w / 2, y + h / 2)
        else:
            self.page.click(x + w / 2, y + h / 2)

    def press_before_timers(self, item):
        """Clicks the item within one task of the page and gives the windows as they are once
        the program has given control back, before the browser has run any of its timers: what
        a key typed at once would meet, for the browser hands over input before timers."""
        x, y, w, h = item["rect"]
        return self.page.evaluate(f"""(() => {{
            const canvas = document.getElementById('screen');
            for (const [type, buttons] of [['pointerdown', 1], ['pointerup', 0]])
                canvas.dispatchEvent(new PointerEvent(type, {{bubbles: true, cancelable: true,
                    pointerId: 1, pointerType: 'mouse', isPrimary: true, button: 0, buttons,
                    clientX: {x + w / 2}, clientY: {y + h / 2}}}));
            // The loops' stacks are put back in microtasks.
            let after = Promise.resolve();
            for (let i = 0; i < 8; i++)
                after = after.then(() => 0);
            return after.then(() => fivegameWindows());
        }})()""")

    def status(self):
        labels = [i for i in self.window("Form1")["items"] if i["kind"] == "label"]
        return labels[1]["text"]

    # The board, in CSS pixels: its grid starts 20 pixels in from the board's corner, which is
    # the client area's below the menu; a cell is 30 pixels, all times the page's scale.
    def scale(self):
        return self.main["frame"][2] / 726

    def cell(self, column, row):
        s = self.scale()
        return (self.main["client"][0] + (20 + 30 * column + 15) * s,
                self.menu_bottom + (20 + 30 * row + 15) * s)

    def play(self, column, row):
        x, y = self.cell(column, row)
        if self.page.touch:
            self.page.tap(x, y)
        else:
            self.page.click(x, y)

    def shot(self):
        return Shot(self.page.screenshot(), self.page.scale)

    def stone(self, column, row, shot=None):
        return (shot or self.shot()).at(*self.cell(column, row))

    def grid(self, colour, shot=None):
        """The grid's columns and rows, counted from its lines of that colour on the board."""
        shot = shot or self.shot()
        s = self.scale()
        left, top = self.main["client"][0] + 20 * s, self.menu_bottom + 20 * s
        # Along a row and a column just inside the grid's first cells.
        row_y, column_x = top + 5 * s, left + 5 * s
        across = shot.runs(colour, left - 2 * s, row_y, self.main["client"][0] + 726 * s, row_y)
        down = shot.runs(colour, column_x, top - 2 * s, column_x,
                         self.main["client"][1] + self.main["client"][3] - 20 * s)
        return across - 1, down - 1


class Shot:
    """A screenshot, addressed in CSS pixels."""

    def __init__(self, picture, scale):
        self.picture, self.scale = picture, scale

    def at(self, x, y):
        return self.picture.pixel(int(x * self.scale), int(y * self.scale))

    def runs(self, colour, x0, y0, x1, y1):
        """How many separate runs of the colour a straight line from one point to the other
        crosses."""
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * self.scale)
        count, inside = 0, False
        for i in range(steps + 1):
            x = min(int(x0 * self.scale + (x1 - x0) * self.scale * i / steps),
                    self.picture.width - 1)
            y = min(int(y0 * self.scale + (y1 - y0) * self.scale * i / steps),
                    self.picture.height - 1)
            now = self.picture.pixel(x, y) == colour
            count += now and not inside
            inside = now
        return count

    def region(self, rect):
        x, y, w, h = (int(v * self.scale) for v in rect)
        return self.picture.image.crop((x, y, x + w, y + h))


def wait_stone(game, column, row, colour, what):
    deadline = time.monotonic() + 5
    while game.stone(column, row) != colour:
        if time.monotonic() > deadline:
            raise Failure(f"{what}: cell ({column}, {row}) shows {game.stone(column, row)}, "
                          f"not {colour}")
        time.sleep(0.05)


def centred(frame, width, height):
    x, y, w, h = frame
    return abs(x + w / 2 - width / 2) <= 1 and abs(y + h / 2 - height / 2) <= 1


def test_window(game):
    page_w, page_h = DESKTOP
    windows = game.windows()
    check([w["title"] for w in windows] == ["Form1"], f"the windows at start: {windows}")
    x, y, w, h = game.main["frame"]
    check(game.main["frame"] == game.main["client"], "the main window has a frame of its own")
    check(w == 726 and y + h - game.menu_bottom == 582,
          f"the client area below the menu is {w} x {y + h - game.menu_bottom}, not 726 x 582")
    check(centred(game.main["frame"], page_w, page_h), f"the main window is not in the middle: "
          f"{game.main['frame']} on a page of {page_w} x {page_h}")
    check(game.grid(RED) == (5, 5), f"the board at start: {game.grid(RED)}")
    check(game.stone(2, 2) == WHITE, "the board's cells are not white")
    check(game.status() == "", f"the status at start: {game.status()!r}")


def test_menu_glyphs(game):
    shot = game.shot()
    glyphs = []
    for command in ("设置", "开始", "退出", "我的博客"):
        region = shot.region(game.item(game.main, command)["rect"]).convert("L")
        ink = sum(1 for v in region.getdata() if v < 128)
        check(ink > 20, f"no ink in the menu command {command}")
        glyphs.append(region.crop((0, 0, region.width // 2, region.height)).tobytes())
    # A missing glyph is drawn as the same box for every character.
    check(len(set(glyphs)) == len(glyphs), "the menu's Chinese characters look alike (boxes)")


def win_for_player_one(game, moves=((0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1), (3, 0),
                                    (3, 1), (4, 0))):
    for i, (column, row) in enumerate(moves):
        game.play(column, row)
        if i < len(moves) - 1:
            wait_stone(game, column, row, BLACK if i % 2 == 0 else YELLOW, f"move {i + 1}")
    box = game.window("Fivegame")
    return box


def test_game_by_mouse(game):
    box = win_for_player_one(game)
    check(box["modal"], "the winner's box is not modal")
    check([i["text"] for i in box["items"] if i["text"]] == ["第一位选手赢了", "确定"],
          f"the winner's box shows {box['items']}")
    check(centred(box["frame"], *DESKTOP), f"the winner's box is not in the middle: {box}")
    check(game.stone(4, 0) == BLACK, "the winning stone is not drawn under the box")
    game.play(4, 4)
    time.sleep(0.3)
    check(game.stone(4, 4) == WHITE, "a click reached the board past the winner's box")
    game.press(game.item(box, "确定"))
    game.gone("Fivegame")
    check(game.status() == "请第二位选手出棋", f"the status after the win: {game.status()!r}")
    game.play(4, 4)
    time.sleep(0.3)
    check(game.stone(4, 4) == WHITE, "the board took a move after the win")


def test_start(game):
    game.press(game.item(game.main, "开始"))
    deadline = time.monotonic() + 5
    while game.stone(0, 0) != WHITE and time.monotonic() < deadline:
        time.sleep(0.05)
    shot = game.shot()
    check(all(game.stone(c, r, shot) == WHITE for c in range(5) for r in range(5)),
          "开始 left stones on the board")
    check(game.status() == "请第二位选手出棋", f"the status after 开始: {game.status()!r}")
    # The loser opens the next game.
    game.play(2, 2)
    wait_stone(game, 2, 2, YELLOW, "the first move after 开始")


def test_keyboard(game):
    page = game.page
    # F10, then Right to 开始, Enter: the board is cleared; the keyboard is back on the board,
    # its cursor on the middle cell.
    page.key("F10")
    page.key("Right")
    page.key("Enter")
    deadline = time.monotonic() + 5
    while game.stone(2, 2) != WHITE and time.monotonic() < deadline:
        time.sleep(0.05)
    check(game.stone(2, 2) == WHITE, "F10, Right, Enter did not run 开始")
    page.key("Space")
    wait_stone(game, 2, 2, BLACK, "Space on the board")
    page.key("Right")
    page.key("Enter")
    wait_stone(game, 3, 2, YELLOW, "Right and Enter on the board")
    page.key("Up")
    page.key("Home")
    page.key("Space")
    wait_stone(game, 0, 1, BLACK, "Up, Home and Space on the board")


def edits(window):
    return [i for i in window["items"] if i["kind"] == "edit"]


def clear_and_type(game, title, index, text):
    """Types the text into the window's edit box of that index in place of what it holds, and
    waits until the box shows it. Right after a modal window closes, as on a desktop, the
    click reaches the box: the closed window's loop has returned before the browser delivers
    the next event."""
    item = edits(game.window(title))[index]
    x, y, w, h = item["rect"]
    if game.page.touch:
        game.page.tap(x + w - 3, y + h / 2)
    else:
        game.page.click(x + w - 3, y + h / 2)
    for _ in range(len(item["text"]) + 2):
        game.page.key("Backspace")
    if game.page.touch:
        game.page.call("Input.insertText", {"text": text})
    else:
        game.page.type(text)
    deadline = time.monotonic() + 2
    while edits(game.window(title))[index]["text"] != text:
        if time.monotonic() > deadline:
            raise Failure(f"{text!r} typed into {title}'s box {index} shows "
                          f"{edits(game.window(title))[index]['text']!r}")
        time.sleep(0.05)


def test_settings(game):
    game.press(game.item(game.main, "设置"))
    setting = game.window("Setting")
    check(setting["modal"], "the settings dialog is not modal")
    check(setting["client"][2:] == [195, 131], f"the settings dialog's client area: {setting}")
    sizes = [i["text"] for i in edits(setting)]
    check(sizes == ["5", "5"], f"the size boxes show {sizes}")
    # The chooser from the dialog: two modal loops, one inside the other.
    game.press(game.item(setting, "线条颜色"))
    chooser = game.window("选择颜色")
    check(chooser["modal"], "the colour chooser is not modal")
    check(game.item(chooser, "确定", "button") and game.item(chooser, "取消", "button"),
          "the chooser's buttons")
    html = [n for n, i in enumerate(edits(chooser)) if i["text"].startswith("#")][0]
    check(edits(chooser)[html]["text"] == "#000000",
          f"the chooser opens on {edits(chooser)[html]['text']}, not black")
    clear_and_type(game, "选择颜色", html, "#00ff00")
    check_keyboard_back(game.press_before_timers(game.item(chooser, "确定", "button")),
                        "Setting", "the colour chooser closed")
    game.gone("选择颜色")
    setting = game.window("Setting")
    swatch = game.item(setting, "线条颜色")["rect"]
    shot = game.shot()
    check(shot.at(swatch[0] + 1, swatch[1] + 1) == GREEN, "the line colour's swatch is not green")
    check(game.grid(RED, shot) == (5, 5), "the board's lines changed before 确定")
    # The range error: the box over the dialog, which stays open.
    clear_and_type(game, "Setting", 1, "-1")
    game.press(game.item(setting, "确定", "button"))
    box = game.window("Fivegame")
    check(box["modal"], "the error box is not modal")
    texts = [i["text"] for i in box["items"] if i["text"]]
    check(texts == ["Range check error.", "确定"], f"the error box shows {texts}")
    check(centred(box["frame"], *DESKTOP), f"the error box is not in the middle: {box}")
    icon = [i for i in box["items"] if i["kind"] == "label" and not i["text"]][0]["rect"]
    region = game.shot().region(icon).convert("RGB")
    check(sum(1 for r, g, b in region.getdata() if r > 180 and g < 80 and b < 80) > 50,
          "the error box has no error icon")
    check_keyboard_back(game.press_before_timers(game.item(box, "确定")), "Setting",
                        "the range error's box closed")
    game.gone("Fivegame")
    setting = game.window("Setting")
    rows = edits(setting)[1]["text"]
    check(rows == "-1", f"the dialog kept {rows!r}, not the user's -1")
    clear_and_type(game, "Setting", 1, "6")
    clear_and_type(game, "Setting", 0, "8")
    game.press(game.item(setting, "确定", "button"))
    game.gone("Setting")
    deadline = time.monotonic() + 5
    while game.grid(GREEN) != (8, 6) and time.monotonic() < deadline:
        time.sleep(0.1)
    check(game.grid(GREEN) == (8, 6), f"the board after 8 x 6 and green: {game.grid(GREEN)}")


def check_keyboard_back(windows, title, after):
    active = [w["title"] for w in windows if w["active"]]
    check(active == [title], f"{after}, before any timer ran, the keyboard is with {active}, "
          f"not {title}")


def test_settings_again(game):
    """The dialog shown a second time, by the keyboard, has the keyboard as it had the first
    time; so has it once the chooser over it closes."""
    page = game.page
    page.key("F10")
    page.key("Enter")
    setting = game.window("Setting")
    check(setting["active"], "the settings dialog shown again does not have the keyboard: "
          f"{[(w['title'], w['active']) for w in game.windows()]}")
    game.press(game.item(setting, "线条颜色"))
    chooser = game.window("选择颜色")
    check(chooser["active"], "the colour chooser shown again does not have the keyboard")
    check_keyboard_back(game.press_before_timers(game.item(chooser, "取消", "button")),
                        "Setting", "the colour chooser cancelled")
    game.gone("选择颜色")
    game.press(game.item(game.window("Setting"), "确定", "button"))
    game.gone("Setting")
    check(game.grid(GREEN) == (8, 6), f"the board after the dialog again: {game.grid(GREEN)}")


def test_blog(game, browser):
    before = len(browser.events)
    game.press(game.item(game.main, "我的博客"))
    event = browser.wait_event(
        lambda e: e["method"] == "Target.targetCreated" and
        e["params"]["targetInfo"]["type"] == "page" and
        e["params"]["targetInfo"]["targetId"] != game.page.target and
        browser.events.index(e) >= before, 10, "a new tab for 我的博客")
    info = event["params"]["targetInfo"]
    browser.call("Target.closeTarget", {"targetId": info["targetId"]})
    check(game.page.evaluate("document.title") == "Form1", "the game's page went away")
    check(game.windows()[0]["title"] == "Form1", "the game stopped with the new tab")


def test_nothing_stored(game):
    page = game.page
    check(page.evaluate("document.cookie") == "", "a cookie was set")
    check(page.evaluate("localStorage.length + sessionStorage.length") == 0,
          "something is in the page's storage")
    check(page.evaluate("indexedDB.databases().then(d => d.length)") == 0,
          "an IndexedDB database was made")
    check(page.evaluate("caches.keys().then(k => k.length)") == 0, "a cache was made")
    origin = page.evaluate("location.origin")
    usage = page.call("Storage.getUsageAndQuota", {"origin": origin})
    check(usage["usage"] == 0, f"the origin uses {usage}")


def test_exit(game):
    page = game.page
    game.press(game.item(game.main, "退出"))
    page.wait_for("!document.getElementById('notice').hidden", 10, "the page to say it ended")
    check(page.evaluate("document.getElementById('message').textContent") == "游戏已结束。",
          "the page does not say the game has ended")
    check(page.evaluate("document.getElementById('screen').hidden"),
          "the game's last frame is still shown")
    again = page.evaluate("(() => { const r = document.getElementById('again')"
                          ".getBoundingClientRect();"
                          " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    page.click(*again)
    page.wait_for("document.title == 'Form1' && typeof fivegameWindows == 'function' && "
                  "fivegameWindows().length == 1", 60, "the game to start again")


def test_language(browser, address):
    page = browser.new_page(*DESKTOP, language="en-US")
    game = Game(page, address)
    game.press(game.item(game.main, "设置"))
    setting = game.window("Setting")
    game.press(game.item(setting, "线条颜色"))
    chooser = game.window("Select Color")
    game.item(chooser, "OK", "button")
    game.item(chooser, "Cancel", "button")
    check_console(page)
    page.call("Page.close")


def test_phone(browser, address):
    width, height, ratio = PHONE
    page = browser.new_page(width, height, scale=ratio, touch=True)
    game = Game(page, address)
    x, y, w, h = game.main["frame"]
    check(x >= 0 and y >= 0 and x + w <= width + 0.5 and y + h <= height + 0.5,
          f"the window {game.main['frame']} does not fit a page of {width} x {height}")
    check(abs(w - width) <= 1, f"the window is {w} wide on a page {width} wide")
    check(page.evaluate("(() => { const c = document.getElementById('screen'); "
                        "return c.width == Math.round(c.clientWidth * devicePixelRatio); })()"),
          "the canvas is not drawn at the device's pixel ratio")
    # Sharp: across a grid line only the line's colour and the cells' white, nothing blurred.
    shot = game.shot()
    s = game.scale()
    gx, gy = game.main["client"][0] + 20 * s, game.menu_bottom + 20 * s
    seen = {shot.picture.pixel(px, int((gy + 45 * s) * ratio))
            for px in range(int((gx + 20 * s) * ratio), int((gx + 40 * s) * ratio))}
    check(seen == {RED, WHITE}, f"a grid line is blurred on the phone: {seen}")
    box = win_for_player_one(game)
    game.press(game.item(box, "确定"))
    game.gone("Fivegame")
    # The dialog by touch.
    game.press(game.item(game.main, "设置"))
    setting = game.window("Setting")
    clear_and_type(game, "Setting", 1, "7")
    game.press(game.item(setting, "确定", "button"))
    game.gone("Setting")
    deadline = time.monotonic() + 5
    while game.grid(RED) != (5, 7) and time.monotonic() < deadline:
        time.sleep(0.1)
    check(game.grid(RED) == (5, 7), f"the board after 7 rows by touch: {game.grid(RED)}")
    check_console(page)
    page.call("Page.close")


def check_console(page):
    said = [m for m in page.messages() if m[0] in ("error", "exception", "assert", "warning")]
    check(not said, f"the page's console: {said}")


def main():
    build = sys.argv[1]
    server = web_server.serve(build)
    failures = []
    with chromium.Chromium() as browser:
        page = browser.new_page(*DESKTOP)
        game = Game(page, server.address)
        steps = [("window", lambda: test_window(game)),
                 ("menu glyphs", lambda: test_menu_glyphs(game)),
                 ("game by mouse", lambda: test_game_by_mouse(game)),
                 ("开始", lambda: test_start(game)),
                 ("keyboard", lambda: test_keyboard(game)),
                 ("settings", lambda: test_settings(game)),
                 ("settings again", lambda: test_settings_again(game)),
                 ("我的博客", lambda: test_blog(game, browser)),
                 ("nothing stored", lambda: test_nothing_stored(game)),
                 ("退出", lambda: test_exit(game)),
                 ("console", lambda: check_console(page)),
                 ("language", lambda: test_language(browser, server.address)),
                 ("phone", lambda: test_phone(browser, server.address))]
        ran = 0
        for name, step in steps:
            ran += 1
            try:
                step()
                print(f"ok: {name}", flush=True)
            except (Failure, TimeoutError, RuntimeError) as failure:
                failures.append(name)
                print(f"FAILED: {name}: {failure}", flush=True)
                shot = pathlib.Path(build) / f"e2e_web-{name.replace(' ', '_')}.png"
                try:
                    page.screenshot().save(shot)
                    print(f"  the page then: {shot}", flush=True)
                except (TimeoutError, RuntimeError):
                    pass
                if name in ("window", "settings", "settings again", "退出"):
                    break
    print(f"{ran - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
