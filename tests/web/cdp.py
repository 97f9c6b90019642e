"""A small client of Chromium's DevTools protocol, standard library only:
starts a headless Chromium with a fresh profile, speaks the protocol over a
minimal WebSocket client, and collects the page's console lines.
"""

import base64
import json
import os
import queue
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request


def find_chromium():
    """Chromium from $CHROMIUM, else the first of the usual names on PATH."""
    explicit = os.environ.get("CHROMIUM")
    if explicit:
        return explicit
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class WebSocket:
    """Client side of RFC 6455: text frames out (masked), frames in."""

    def __init__(self, url, timeout=30):
        match = re.match(r"ws://([^/:]+):(\d+)(/.*)", url)
        if not match:
            raise ValueError("not a ws:// address: " + url)
        host, port, path = match.group(1), int(match.group(2)), match.group(3)
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (
            f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError("no WebSocket upgrade: " + head.decode(errors="replace"))

    def send(self, text):
        payload = text.encode()
        header = bytes([0x81])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self):
        """One whole message (continuation frames joined); None on close."""
        message = b""
        while True:
            b0, b1 = self._read(2)
            opcode, n = b0 & 0x0F, b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            data = self._read(n)
            if mask:
                data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
            if opcode == 8:
                return None
            if opcode == 9:  # ping: answer, keep reading
                continue
            message += data
            if b0 & 0x80:
                return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Browser:
    """A headless Chromium with one page, driven through DevTools."""

    def __init__(self, chromium, width=768, height=1024, phone=False, profile=None, languages=None,
                 pixel_ratio=1):
        """`phone`: a touch phone (touch events only, a mobile viewport, sound
        only after a gesture, as on a phone). `profile`: a folder to keep
        between browsers (none: a fresh one, removed at the end).
        `languages`: the browser's languages ("hi-IN,hi"), as the page's
        navigator.languages gives them. `pixel_ratio`: the device's pixels
        per CSS pixel."""
        self.pixel_ratio = pixel_ratio
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="joyfulday-chromium-")
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-component-update", "--disable-sync",
            "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
            f"--window-size={width},{height}", "--user-data-dir=" + self.profile,
        ]
        if not phone:
            flags.append("--autoplay-policy=no-user-gesture-required")
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([chromium] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            match = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if match:
                port = int(match.group(1))
                break
        if port is None:
            self.quit()
            raise RuntimeError("Chromium did not open its DevTools port")
        # Keep reading Chromium's own messages so it never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30) as r:
            targets = json.load(r)
        page = next(t for t in targets if t.get("type") == "page")
        self.ws = WebSocket(page["webSocketDebuggerUrl"])
        self.next_id = 0
        self.events = queue.Queue()
        self.replies = {}
        self.console = []
        self.lock = threading.Condition()
        threading.Thread(target=self._reader, daemon=True).start()
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Network.enable")
        self.phone = phone
        if languages:
            agent = self.call("Browser.getVersion")["userAgent"]
            self.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=languages)
        self.emulate(width, height)
        if phone:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def emulate(self, width, height):
        """The page's size (a phone turned: width and height swapped)."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=self.pixel_ratio,
                  mobile=self.phone)

    def _reader(self):
        while True:
            try:
                text = self.ws.receive()
            except (ConnectionError, OSError):
                text = None
            if text is None:
                with self.lock:
                    self.closed = True
                    self.lock.notify_all()
                return
            message = json.loads(text)
            with self.lock:
                if "id" in message:
                    self.replies[message["id"]] = message
                elif message.get("method") == "Runtime.consoleAPICalled":
                    params = message["params"]
                    parts = [str(a.get("value", a.get("description", ""))) for a in params.get("args", [])]
                    self.console.append((params.get("type"), " ".join(parts)))
                elif message.get("method") == "Runtime.exceptionThrown":
                    details = message["params"]["exceptionDetails"]
                    text = details.get("exception", {}).get("description") or details.get("text")
                    self.console.append(("exception", str(text)))
                self.lock.notify_all()

    def call(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.time() + timeout
        with self.lock:
            while ident not in self.replies:
                left = deadline - time.time()
                if left <= 0 or getattr(self, "closed", False):
                    raise TimeoutError(f"no answer to {method}")
                self.lock.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def before_load(self, source):
        """Runs `source` in every page before its own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def network(self, offline=False, latency=0, bytes_per_second=-1, cache=True):
        """The line to the server (-1: unlimited), and whether the HTTP cache is used."""
        self.call("Network.emulateNetworkConditions", offline=offline, latency=latency,
                  downloadThroughput=bytes_per_second, uploadThroughput=bytes_per_second)
        self.call("Network.setCacheDisabled", cacheDisabled=not cache)

    def block(self, patterns):
        """Requests whose address matches one of `patterns` fail as if offline."""
        self.call("Network.setBlockedURLs", urls=list(patterns))

    def minimise(self, minimised):
        """Minimises the window (the page is hidden) or shows it again."""
        window = self.call("Browser.getWindowForTarget")["windowId"]
        self.call("Browser.setWindowBounds", windowId=window,
                  bounds={"windowState": "minimized" if minimised else "normal"})

    def history_back(self):
        """The browser's back button."""
        history = self.call("Page.getNavigationHistory")
        index = history["currentIndex"]
        if index == 0:
            raise RuntimeError("no history entry to go back to")
        self.call("Page.navigateToHistoryEntry", entryId=history["entries"][index - 1]["id"])

    def evaluate(self, expression, wait=False):
        """The value of `expression`; with `wait`, of the promise it gives."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        with self.lock:
            self.console = []
        self.call("Page.navigate", url=url)

    def reload(self):
        with self.lock:
            self.console = []
        self.call("Page.reload", ignoreCache=False)

    def log_lines(self):
        """The console.log lines of the page so far (the event log)."""
        with self.lock:
            return [text for kind, text in self.console if kind == "log"]

    def warnings(self):
        with self.lock:
            return [text for kind, text in self.console if kind == "warning"]

    def problems(self):
        with self.lock:
            return [text for kind, text in self.console if kind in ("error", "exception")]

    def wait_for(self, predicate, timeout, what):
        """Polls `predicate` until it holds; raises with `what` after `timeout` s."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = predicate()
            except RuntimeError:  # the page is between two documents
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError(f"timed out after {timeout} s waiting for {what}")

    def status(self):
        return self.evaluate("document.body ? document.body.dataset.status || '' : ''")

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def touch(self, x, y):
        """A tap of one finger at page point (x, y)."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        """A left click of the mouse at page point (x, y)."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def key(self, name, code):
        """A press and release of one key (`name` as KeyboardEvent.key, `code` its key code)."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=name, code=name, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code)

    def element_centre(self, selector):
        """Page point of the centre of the first element matching `selector`."""
        return self.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                             ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")

    def quit(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        finally:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)
