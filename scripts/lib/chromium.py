"""Debian's Chromium, headless, driven through the DevTools protocol over a pipe (no port, no
extra package): the browser test, the benchmark and the screenshots share it.

    with Chromium() as browser:
        page = browser.new_page(width, height, scale=1, touch=False)
        page.go(url); page.evaluate("1 + 1"); page.click(x, y); image = page.screenshot()

Everything is bounded in time: a call that gets no answer raises TimeoutError naming it."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

from PIL import Image


def chromium_path():
    """The browser: $FIVEGAME_CHROMIUM, or chromium on the PATH."""
    path = os.environ.get("FIVEGAME_CHROMIUM") or shutil.which("chromium")
    if not path:
        raise RuntimeError("no chromium on the PATH (Debian: chromium; scripts/setup --web)")
    return path


class Chromium:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="fivegame-chromium-")
        arguments = [
            chromium_path(), "--headless", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic",
            "--disable-default-apps", "--disable-extensions", "--mute-audio",
            f"--user-data-dir={self.profile}", "--remote-debugging-pipe",
            # WebGL without a GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "about:blank",
        ]
        # The sandbox cannot start as root; for anyone else it stays.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def pipes():
            # The protocol's pipes are the browser's descriptors 3 and 4 (kept open below).
            high_r, high_w = os.dup2(to_browser_r, 100), os.dup2(from_browser_w, 101)
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(arguments, preexec_fn=pipes, pass_fds=(3, 4),
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, close_fds=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next = 0
        self._lock = threading.Lock()
        self._changed = threading.Condition(self._lock)
        self._answers = {}
        self.events = []
        threading.Thread(target=self._read, daemon=True).start()
        # Tabs the page opens are told of too.
        self.call("Target.setDiscoverTargets", {"discover": True})

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self._changed:
                    if "id" in data:
                        self._answers[data["id"]] = data
                    else:
                        self.events.append(data)
                    self._changed.notify_all()
        with self._changed:
            self._closed = True
            self._changed.notify_all()

    def call(self, method, params=None, session=None, timeout=30):
        with self._lock:
            self._next += 1
            number = self._next
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._changed:
            while number not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or getattr(self, "_closed", False):
                    raise TimeoutError(f"no answer from the browser to {method} in {timeout} s")
                self._changed.wait(left)
            answer = self._answers.pop(number)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def wait_event(self, predicate, timeout, what):
        """The first event so far or to come that the predicate takes."""
        deadline = time.monotonic() + timeout
        seen = 0
        with self._changed:
            while True:
                for event in self.events[seen:]:
                    if predicate(event):
                        return event
                seen = len(self.events)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"waited {timeout} s for {what}")
                self._changed.wait(left)

    def new_page(self, width, height, scale=1, touch=False, language="zh-CN"):
        """A tab of that size in CSS pixels, at that device pixel ratio, in a browser set to
        that language; with touch, a phone's: touch only, and Chromium for Android by its name
        (pages, Qt's among them, tell a phone by that)."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height, scale, touch, language)

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (TimeoutError, RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, target, session, width, height, scale, touch, language):
        self.browser, self.target, self.session = browser, target, session
        self.width, self.height, self.scale, self.touch = width, height, scale, touch
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Log.enable")
        # Headless Chromium takes no --lang: the page is told the language as a browser set to
        # it would tell it.
        agent = self.evaluate("navigator.userAgent")
        override = {"userAgent": agent, "acceptLanguage": language}
        if touch:
            version = agent.split("Chrome/")[1].split()[0]
            override.update(userAgent="Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 "
                            f"(KHTML, like Gecko) Chrome/{version} Mobile Safari/537.36",
                            platform="Linux armv8l")
        self.call("Emulation.setUserAgentOverride", override)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale,
                   "mobile": touch})
        if touch:
            self.call("Emulation.setTouchEmulationEnabled",
                      {"enabled": True, "maxTouchPoints": 5})
            self.call("Emulation.setEmitTouchEventsForMouse", {"enabled": False})

    def call(self, method, params=None, timeout=30):
        return self.browser.call(method, params, self.session, timeout)

    def go(self, url, timeout=60):
        self.call("Page.navigate", {"url": url})
        self.browser.wait_event(
            lambda e: e.get("sessionId") == self.session and e["method"] == "Page.loadEventFired",
            timeout, f"{url} to load")

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what, poll=0.05):
        """The value of the expression, once it is true."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited {timeout} s for {what} ({expression})")
            time.sleep(poll)

    def messages(self):
        """What the page said in its console, its uncaught errors and the browser's own log
        for it, as (level, text)."""
        said = []
        for event in list(self.browser.events):
            if event.get("sessionId") != self.session:
                continue
            params = event.get("params", {})
            if event["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params.get("args", []))
                said.append((params.get("type"), text))
            elif event["method"] == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                said.append(("exception", details.get("exception", {}).get(
                    "description", details.get("text", ""))))
            elif event["method"] == "Log.entryAdded":
                entry = params.get("entry", {})
                said.append((entry.get("level"), f"{entry.get('text')} {entry.get('url', '')}"))
        return said

    # Input, at CSS pixels of the page.
    def mouse(self, kind, x, y, button="left", clicks=1):
        params = {"type": kind, "x": x, "y": y}
        if kind != "mouseMoved":
            params.update(button=button, clickCount=clicks)
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent",
                  {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    KEYS = {
        "Left": ("ArrowLeft", 37), "Right": ("ArrowRight", 39), "Up": ("ArrowUp", 38),
        "Down": ("ArrowDown", 40), "Enter": ("Enter", 13), "Space": (" ", 32),
        "Escape": ("Escape", 27), "Tab": ("Tab", 9), "F10": ("F10", 121),
        "Backspace": ("Backspace", 8), "Home": ("Home", 36), "End": ("End", 35),
    }
    CODES = {"Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp", "Down": "ArrowDown",
             "Space": "Space", "Enter": "Enter", "Escape": "Escape", "Tab": "Tab", "F10": "F10",
             "Backspace": "Backspace", "Home": "Home", "End": "End"}

    def key(self, name):
        key, code = self.KEYS[name]
        params = {"key": key, "code": self.CODES[name], "windowsVirtualKeyCode": code,
                  "nativeVirtualKeyCode": code}
        text = {"Enter": "\r", "Space": " "}.get(name)
        self.call("Input.dispatchKeyEvent",
                  dict(params, type="keyDown" if text else "rawKeyDown", **(
                      {"text": text} if text else {})))
        self.call("Input.dispatchKeyEvent", dict(params, type="keyUp"))

    def type(self, text):
        for character in text:
            params = {"key": character, "text": character}
            self.call("Input.dispatchKeyEvent", dict(params, type="keyDown"))
            self.call("Input.dispatchKeyEvent", dict(params, type="keyUp"))

    def screenshot(self):
        """The page as it shows, in device pixels."""
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return Picture(base64.b64decode(data))


class Picture:
    """A screenshot, read into pixels."""

    def __init__(self, png):
        self.png = png
        self.image = Image.open(io.BytesIO(png)).convert("RGB")
        self.width, self.height = self.image.size

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(self.png)
