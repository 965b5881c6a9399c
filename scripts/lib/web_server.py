#!/usr/bin/python3
"""Serves a folder on 127.0.0.1, as a static web host would serve the web build: each file
with the type a browser asks for (application/wasm for WebAssembly, which the browser compiles
while it downloads only under that type), in brotli or gzip for a browser that accepts it: the
file's .br or .gz copy beside it where there is one (the package's), else packed here once. Used by
scripts/play-web, the browser test and the benchmark; the test also serves its own pages beside
the build's (--also).

Usage: web_server.py FOLDER [PORT] [--also FOLDER]   (port 0: any free one; prints the address)"""

import functools
import gzip
import http.server
import os
import subprocess
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
}
# What is worth packing; an image is packed already.
PACKED = (".html", ".js", ".wasm", ".svg", ".webmanifest", ".txt")


def brotli(data):
    # Quality 9 rather than the package's best: a first request should not wait half a minute.
    return subprocess.run(["brotli", "-c", "-q", "9"], input=data, stdout=subprocess.PIPE,
                          check=True).stdout


def packer(encoding):
    if encoding == "br":
        return brotli
    return lambda data: gzip.compress(data, compresslevel=9, mtime=0)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # A file's packed bytes, by encoding, path and change time: made once, however often asked.
    compressed = {}
    lock = threading.Lock()

    def __init__(self, *args, also=None, **kwargs):
        self.also = also
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def translate_path(self, path):
        found = super().translate_path(path)
        if self.also and not os.path.exists(found):
            beside = os.path.join(self.also, os.path.relpath(found, self.directory))
            if os.path.isfile(beside):
                return beside
        return found

    def end_headers(self):
        # Nothing of the page is kept by the browser's HTTP cache: a load that the page's
        # service worker does not answer is a first one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def encoding(self, path):
        accepted = [part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted:
                return encoding, suffix
        return None, None

    def do_GET(self):
        path = self.translate_path(self.path)
        encoding, suffix = self.encoding(path)
        if not os.path.isfile(path) or not path.endswith(PACKED) or not encoding:
            super().do_GET()
            return
        if os.path.isfile(path + suffix):
            with open(path + suffix, "rb") as packed:
                body = packed.read()
        else:
            stat = os.stat(path)
            key = (encoding, path, stat.st_mtime_ns, stat.st_size)
            with self.lock:
                body = self.compressed.get(key)
                if body is None:
                    with open(path, "rb") as source:
                        body = packer(encoding)(source.read())
                    self.compressed[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)


def serve(folder, port=0, also=None):
    """A server of the folder (and of the files of `also` it does not have), started in a
    thread of its own; its address is server.address."""
    handler = functools.partial(Handler, directory=os.path.abspath(folder),
                                also=also and os.path.abspath(also))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    server.address = f"http://127.0.0.1:{server.server_address[1]}/"
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    arguments = sys.argv[1:]
    also = None
    if "--also" in arguments:
        at = arguments.index("--also")
        also = arguments[at + 1]
        del arguments[at:at + 2]
    folder = arguments[0]
    port = int(arguments[1]) if len(arguments) > 1 else 8000
    server = serve(folder, port, also)
    page = "FiveGame.html" if os.path.exists(os.path.join(folder, "FiveGame.html")) else ""
    print(f"Open {server.address}{page} (Ctrl+C stops the server)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
