#!/usr/bin/env python3
"""Serves a built page on 127.0.0.1 the way a static host should (docs/web.md):
the right types, gzip for what compresses (the program, the page, JSON), and
cache headers: files named after their contents are kept for good, the rest
(index.html, sw.js, manifest.webmanifest) asked again each time.

    serve.py [--port N] DIR

The browser tests use the same server, with two faults a test can set:
`Handler.missing` (paths answered 404) and `Handler.stalled` (paths that
send their headers and first bytes, then nothing), and `Handler.delayed`
(path -> seconds before the answer); `Handler.asked` counts the requests
of each path.
"""

import argparse
import functools
import gzip
import http.server
import os
import re
import threading
import time

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
COMPRESSED = (".wasm", ".js", ".html", ".json", ".webmanifest", ".css", ".svg", ".txt")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".pack": "application/octet-stream",
                             ".webmanifest": "application/manifest+json", ".json": "application/json"})
    missing = set()   # paths (without the query) answered 404
    stalled = set()   # paths that stop after their first bytes
    delayed = {}      # path -> seconds to wait before answering
    asked = {}        # path -> requests so far
    gzip_cache = {}
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        if getattr(self, "found", False) and HASHED.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        self.found = False
        path = self.path.split("?", 1)[0]
        with self.lock:
            self.asked[path] = self.asked.get(path, 0) + 1
        if path in self.delayed:
            time.sleep(self.delayed[path])
        if path in self.missing:
            self.send_error(404)
            return
        local = self.translate_path(path)
        if os.path.isdir(local):
            local = os.path.join(local, "index.html")
        if not os.path.isfile(local):
            self.send_error(404)
            return
        with open(local, "rb") as f:
            data = f.read()
        encoding = None
        if local.endswith(COMPRESSED) and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (local, os.path.getmtime(local), len(data))
            with self.lock:
                packed = self.gzip_cache.get(key)
                if packed is None:
                    packed = self.gzip_cache[key] = gzip.compress(data, 6)
            data, encoding = packed, "gzip"
        self.found = True
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(local))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        try:
            if path in self.stalled:
                self.wfile.write(data[:1024])
                self.wfile.flush()
                time.sleep(60)
                return
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass


def serve(directory, port=0):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8021)
    parser.add_argument("directory")
    o = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", o.port),
                                             functools.partial(Handler, directory=os.path.abspath(o.directory)))
    print(f"serving {o.directory} on http://127.0.0.1:{o.port}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
