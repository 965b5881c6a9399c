#!/usr/bin/python3
"""Serves a folder on 127.0.0.1, as a static web host would serve the web build: each file
with the type a browser asks for (application/wasm for WebAssembly, which the browser compiles
while it downloads only under that type), gzipped for a browser that accepts it. Used by
scripts/play-web, the browser test and the benchmark; the test also serves its own pages beside
the build's (--also).

Usage: web_server.py FOLDER [PORT] [--also FOLDER]   (port 0: any free one; prints the address)"""

import functools
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # A file's gzipped bytes, by path and change time: made once, however often it is asked.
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
        # Nothing of the page is kept between visits: every load is a first one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if (not os.path.isfile(path) or
                "gzip" not in self.headers.get("Accept-Encoding", "")):
            super().do_GET()
            return
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            body = self.compressed.get(key)
            if body is None:
                with open(path, "rb") as source:
                    body = gzip.compress(source.read(), compresslevel=9, mtime=0)
                self.compressed[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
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
