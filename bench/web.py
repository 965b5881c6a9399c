#!/usr/bin/python3
"""The web build's figures: the size of FiveGame.wasm raw and gzipped, the whole page's
transfer gzipped as the browser receives it, and the time from navigation to the first frame
that shows the window, against a bare Qt Widgets window built the same way (BareWindow), in
Debian's headless Chromium on this machine. Runs alternate between the two pages, each a load
with nothing cached; the medians are compared.

Usage: bench/web.py [BUILD_DIR, default build-web] [RUNS, default 11]"""

import gzip
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "scripts" / "lib"))
import chromium  # noqa: E402
import web_server  # noqa: E402

PAGE = (1280, 800)

# Watches the page's WebGL canvas from before the page runs: the first moment a drawing call
# leaves the middle of the screen other than the screen's clearing left it is the first frame
# with the window in it (the game's main window sits in the middle; the bare window fills the
# page).
WATCH = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const gl = getContext.call(this, type, attributes);
    if (!gl || !String(type).startsWith("webgl") || gl.fivegameWatched)
      return gl;
    gl.fivegameWatched = true;
    const canvas = this, pixel = new Uint8Array(4);
    let cleared = null;
    const middle = () => {
      gl.readPixels(canvas.width >> 1, canvas.height >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE,
                    pixel);
      return pixel.join();
    };
    const onScreen = () => window.fivegameFirstFrame === undefined &&
                           gl.getParameter(gl.FRAMEBUFFER_BINDING) === null;
    const clear = gl.clear;
    gl.clear = function () {
      const result = clear.apply(gl, arguments);
      if (onScreen())
        cleared = middle();
      return result;
    };
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = gl[name];
      gl[name] = function () {
        const result = draw.apply(gl, arguments);
        if (onScreen() && cleared !== null && middle() !== cleared)
          window.fivegameFirstFrame = performance.now();
        return result;
      };
    }
    return gl;
  };
})();
"""


def first_frame(browser, address, program):
    page = browser.new_page(*PAGE)
    page.call("Network.enable")
    page.call("Network.setCacheDisabled", {"cacheDisabled": True})
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    started = len(browser.events)
    page.go(f"{address}{program}.html")
    took = page.wait_for("window.fivegameFirstFrame", 60, f"the first frame of {program}")
    # Every response has arrived by the first frame: the page, the loader, the script and the
    # WebAssembly (the icon may follow).
    time.sleep(0.5)
    received = sum(e["params"]["encodedDataLength"] for e in browser.events[started:]
                   if e.get("sessionId") == page.session and
                   e["method"] == "Network.loadingFinished")
    page.call("Page.close")
    return took, received


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    for program in ("FiveGame", "BareWindow"):
        if not (build / f"{program}.wasm").exists():
            sys.exit(f"{build}/{program}.wasm not found: build first (scripts/build-web; "
                     "cmake --build --preset web --target BareWindow)")
    wasm = (build / "FiveGame.wasm").read_bytes()
    packed = len(gzip.compress(wasm, compresslevel=9, mtime=0))
    print(f"FiveGame.wasm: {len(wasm):,} bytes ({len(wasm) / 2**20:.2f} MiB), "
          f"gzip -9 {packed:,} bytes ({packed / 2**20:.2f} MiB)")
    server = web_server.serve(build)
    times = {"FiveGame": [], "BareWindow": []}
    transfer = {}
    with chromium.Chromium() as browser:
        # A first load of each, not counted: the browser's own start-up.
        for program in times:
            first_frame(browser, server.address, program)
        for _ in range(runs):
            for program in times:
                took, received = first_frame(browser, server.address, program)
                times[program].append(took)
                transfer[program] = received
    for program, taken in times.items():
        print(f"{program}: page transfer {transfer[program]:,} bytes "
              f"({transfer[program] / 2**20:.2f} MiB) gzipped; navigation to the first frame "
              f"median {statistics.median(taken):.0f} ms of {runs} "
              f"(min {min(taken):.0f}, max {max(taken):.0f})")
    ratio = statistics.median(times["FiveGame"]) / statistics.median(times["BareWindow"])
    print(f"first frame, FiveGame / BareWindow: {ratio:.2f}")


if __name__ == "__main__":
    main()
