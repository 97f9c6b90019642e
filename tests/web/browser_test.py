#!/usr/bin/env python3
"""The game in a real browser: serves the web build on 127.0.0.1 and drives a
headless Chromium through its DevTools protocol.

    browser_test.py --page build/web/page --game build/test/joyfulday \
                    --assets build/test/assets [--only NAME ...] [--figures FILE]

Checks: the title shows, the game's content at its shape; a tap on the play
button leads to the level screen;
the demo, run fast, plays the whole game with the same scenes and host calls
at the same virtual times as the desktop driver; the key-value store survives
a reload; the title's picture matches the golden (or, without one, the
desktop's own picture of the same moment) within the golden tolerance; bad
options and foreign script addresses are refused. Figures (sizes, time to
the title, wasm memory) are printed and, with --figures, written as JSON.
"""

import argparse
import glob
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import serve  # noqa: E402  (the static host the page is tried on)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 768, 1024
# The golden comparison: each side reduced by SCALE (block averages); a
# reduced pixel differs when a channel differs by more than TOLERANCE and by
# more than half the contrast around it; a picture differs when more than
# ALLOWED reduced pixels do.
GOLDEN_SCALE, GOLDEN_TOLERANCE, GOLDEN_ALLOWED = 4, 16, 4
# The title's golden: the playthrough's picture of the title at its start.
TITLE_GOLDEN = os.path.join(ROOT, "tests", "golden", "portrait", "01-title-start.png")
TITLE_TIME = 6.2
# A phone held upright (CSS pixels), and the line of the slow-network figures:
# 8 Mbit/s down and up, 40 ms each way.
PHONE = (390, 844)
LINE_BYTES_PER_SECOND, LINE_LATENCY_MS = 1_000_000, 40
# Listens to what every audio context sends to its output (run before the page).
AUDIO_PROBE = """
(() => {
  const probes = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.joyfulProbe) {
        context.joyfulProbe = context.createAnalyser();
        context.joyfulProbe.fftSize = 4096;
        probes.push(context);
      }
      connect.call(this, context.joyfulProbe);
    }
    return connect.call(this, target, ...rest);
  };
  // [context states, the loudest sample of the last 4096 sent out]
  window.joyfulAudio = () => {
    let peak = 0;
    for (const context of probes) {
      const data = new Float32Array(context.joyfulProbe.fftSize);
      context.joyfulProbe.getFloatTimeDomainData(data);
      for (const v of data) peak = Math.max(peak, Math.abs(v));
    }
    return [probes.map((c) => c.state), peak];
  };
})();
"""


# --- pictures ---------------------------------------------------------------------------

def read_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (0, 2, 4, 6):
                raise ValueError(f"unsupported PNG (depth {depth}, colour {colour}, interlace {interlace})")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels >= 3:
            rows.append([(line[x * channels], line[x * channels + 1], line[x * channels + 2]) for x in range(width)])
        else:
            rows.append([(line[x * channels],) * 3 for x in range(width)])
    return width, height, rows


def reduce(picture, scale):
    width, height, rows = picture
    w, h = width // scale, height // scale
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            sums = [0, 0, 0]
            for yy in range(y * scale, y * scale + scale):
                for px in rows[yy][x * scale:x * scale + scale]:
                    sums[0] += px[0]
                    sums[1] += px[1]
                    sums[2] += px[2]
            n = scale * scale
            row.append(tuple((s + n // 2) // n for s in sums))
        out.append(row)
    return w, h, out


def contrast(rows, w, h, x, y, c):
    values = [rows[yy][xx][c] for yy in range(max(0, y - 1), min(h, y + 2)) for xx in range(max(0, x - 1), min(w, x + 2))]
    return max(values) - min(values)


def differing_pixels(a, b):
    """Reduced pixels of the same size that differ beyond the tolerance."""
    (w, h, ra), (w2, h2, rb) = a, b
    if (w, h) != (w2, h2):
        return None
    count = 0
    for y in range(h):
        for x in range(w):
            for c in range(3):
                d = abs(ra[y][x][c] - rb[y][x][c])
                if d <= GOLDEN_TOLERANCE:
                    continue
                around = max(contrast(ra, w, h, x, y, c), contrast(rb, w, h, x, y, c))
                if d > around / 2:
                    count += 1
                    break
    return count


# --- the checks -------------------------------------------------------------------------

class Failure(Exception):
    pass


def contrast_ratio(a, b):
    """The contrast of two sRGB colours (0..255 channels), as accessibility guidelines define it."""
    def luminance(colour):
        c = [v / 255 for v in colour]
        c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


# At most this share of a window may be one flat colour beside the game's
# picture (plain bars beside a 390 x 844 phone's picture are half of it).
FLAT_SHARE = 0.05


def flat_share(picture, frame):
    """The share of the picture's pixels outside `frame` ([left, top, width, height]) that have
    the one colour most common there: a plain bar is all one colour."""
    w, h, rows = picture
    left, top, fw, fh = (round(v) for v in frame)
    counts = {}
    for y in range(0, h):
        row = rows[y]
        inside_rows = top <= y < top + fh
        for x in range(0, w):
            if inside_rows and left <= x < left + fw:
                continue
            colour = tuple(row[x][:3])
            counts[colour] = counts.get(colour, 0) + 1
    return max(counts.values()) / (w * h) if counts else 0.0


def check(condition, message):
    if not condition:
        raise Failure(message)


def shown_part(dump):
    """The part of the design the canvas shows ([x, y, w, h] in design points)."""
    return dump.get("shown", [0, 0] + dump["design"])


def last_dump(lines):
    for line in reversed(lines):
        match = re.match(r"^[0-9.]+ dump (.*)$", line)
        if match:
            return json.loads(match.group(1))
    raise Failure("the page logged no dump line")


def driver_lines(lines):
    """The lines that say where the game went and what it asked of the host."""
    return [l for l in lines if re.match(r"^[0-9]+\.[0-9]{3} (scene|replace|host) ", l)]


class Suite:
    def __init__(self, options):
        self.options = options
        self.work = tempfile.mkdtemp(prefix="joyfulday-web-test-")
        for name in os.listdir(options.page):
            os.symlink(os.path.abspath(os.path.join(options.page, name)), os.path.join(self.work, name))
        self.scripts = os.path.join(self.work, "tests")
        os.mkdir(self.scripts)
        self.server = serve.serve(self.work)
        self.base = f"http://127.0.0.1:{self.server.server_port}/"
        self.chromium = cdp.find_chromium()
        if not self.chromium:
            raise SystemExit("no chromium on PATH (set CHROMIUM to its path)")
        self.figures = {}

    def script(self, name, text):
        with open(os.path.join(self.scripts, name), "w") as f:
            f.write(text)
        return "tests/" + name

    def url(self, query):
        return self.base + "index.html?" + query

    def browser(self, width=WIDTH, height=HEIGHT, **kind):
        return cdp.Browser(self.chromium, width, height, **kind)

    def phone(self, **kind):
        """A touch phone held upright: touch events only, sound only after a gesture."""
        return self.browser(PHONE[0], PHONE[1], phone=True, **kind)

    def open_title(self, b, query="seed=1", timeout=60):
        """Opens the page and waits for the title screen (played at the wall clock's pace)."""
        b.open(self.url(query))
        b.wait_for(lambda: any(l.endswith(" scene MainScreen") for l in b.log_lines()) or b.status() == "failed",
                   timeout, "the title screen")
        check(b.status() == "running", "the page did not start: " + " | ".join(b.problems()))

    def canvas_rect(self, b):
        return b.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                          " return [r.left, r.top, r.width, r.height]; })()")

    def frame_rect(self, b):
        """The game's picture in the page (CSS pixels): the part of the canvas the program draws
        the shown part of the design in; the scene's backdrop goes on beside it."""
        b.wait_for(lambda: b.evaluate("document.body.dataset.frame"), 10, "the page to know the game's picture")
        return json.loads(b.evaluate("document.body.dataset.frame"))

    def title_button(self, b, image):
        """The page point of a title button's centre (from the fast title script's dump)."""
        self.read_title_dump()
        node = next(n for n in self.title_dump["nodes"] if n.get("image") == image)
        x, y, w, h = node["screen"]
        left, top, cw, ch = self.frame_rect(b)
        sx, sy, sw, sh = shown_part(self.title_dump)
        return left + (x + w / 2 - sx) * cw / sw, top + (sy + sh - (y + h / 2)) * ch / sh

    def read_title_dump(self):
        """The title's dump from a fast script (every file on hand: before a test takes some away)."""
        if not hasattr(self, "title_dump"):
            d = self.browser()
            try:
                d.open(self.url("seed=1&fast=1&script=" + self.script("title.txt", "wait 6.5\ndump\n")))
                self.wait_status(d, ("finished", "failed"), 60)
                self.title_dump = last_dump(d.log_lines())
            finally:
                d.quit()

    def wait_status(self, b, states, timeout):
        return b.wait_for(lambda: b.status() in states and b.status(), timeout, "the page to reach " + "/".join(states))

    def desktop_log(self, script_text, window=(WIDTH, HEIGHT)):
        """The desktop driver's log of the same script (headless, seed 1)."""
        data = tempfile.mkdtemp(dir=self.work)
        path = os.path.join(data, "script.txt")
        with open(path, "w") as f:
            f.write(script_text)
        log = os.path.join(data, "log.txt")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([self.options.game, "--headless", "--seed", "1", "--window", f"{window[0]}x{window[1]}",
                        "--assets", self.options.assets, "--data-dir", data, "--script", path, "--log", log],
                       check=True, env=env, cwd=data, stdout=subprocess.DEVNULL)
        with open(log) as f:
            return f.read().splitlines()

    # Each test: one fresh browser (a fresh profile), its own page.

    def test_title(self):
        b = self.browser()
        try:
            start = time.time()
            b.open(self.url("seed=1"))
            self.wait_status(b, ("running", "failed"), 60)
            check(b.status() == "running", "the page did not start: " + " | ".join(b.problems()))
            first_frame = time.time() - start
            b.wait_for(lambda: any(l.endswith(" scene MainScreen") for l in b.log_lines()), 30, "the title screen")
            self.figures["seconds_to_first_frame"] = round(first_frame, 2)
            self.figures["seconds_to_title"] = round(time.time() - start, 2)
            lines = b.log_lines()
            check(lines[0].startswith("0.000 "), "the log does not start at virtual time 0: " + lines[0])
            scenes = [l.split(" ", 1)[1] for l in lines if " scene " in l]
            check(scenes[:2] == ["scene LoadingScreen", "scene MainScreen"], f"scenes before the title: {scenes}")
            # The portrait design's content (768 x 819.2 points, without the
            # banner's band), centred, whole, in a canvas that fills the page.
            rect = self.frame_rect(b)
            check(abs(rect[2] / rect[3] - 768 / 819.2) < 0.01, f"the game's picture is not at the content's ratio: {rect}")
            check(abs(rect[1] * 2 + rect[3] - HEIGHT) <= 2, f"the game's picture is not centred: {rect}")
            canvas = self.canvas_rect(b)
            check(canvas[2] >= WIDTH - 1 and canvas[3] >= HEIGHT - 1, f"the canvas does not fill the page: {canvas}")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            b.quit()

    def test_tap_play(self):
        # A landscape page: the portrait design sits centred between two bars.
        b = self.browser(HEIGHT, WIDTH)
        try:
            script = self.script("title.txt", "wait 6.5\ndump\n")
            b.open(self.url("seed=1&fast=1&script=" + script))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the script did not finish: " + " | ".join(b.problems()))
            dump = last_dump(b.log_lines())
            check(dump["scene"] == "MainScreen", "not on the title: " + dump["scene"])
            play = next(n for n in dump["nodes"] if n.get("image") == "MS_play-button.png")
            x, y, w, h = play["screen"]
            rect = self.frame_rect(b)
            # The game's picture shows the part of the design the dump names.
            sx, sy, sw, sh = shown_part(dump)
            px = rect[0] + (x + w / 2 - sx) * rect[2] / sw
            py = rect[1] + (sy + sh - (y + h / 2)) * rect[3] / sh
            check(rect[0] > 100 and abs(rect[0] * 2 + rect[2] - HEIGHT) < 2,
                  f"the game's picture is not centred: {rect}")
            # A touch beside the picture (on the backdrop going on past it),
            # level with the button, reaches nothing.
            seen = len(b.log_lines())
            b.touch(rect[0] / 2, py)
            time.sleep(0.7)
            check(not any(" replace " in l or " sound Tap" in l for l in b.log_lines()[seen:]),
                  "a touch beside the game's picture reached the game")
            b.touch(px, py)
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen after the tap on play")
            after = [l.split(" ", 1)[1] for l in b.log_lines() if float(l.split()[0]) > dump["time"]]
            check("host requestNewInterstitial ()V" in after, "no interstitial was asked for on the way: " + str(after))
            # The page's host reported it loaded after its second, so it was shown.
            check("host ShowFullScreenAd ()V" in after, "the interstitial was never shown: " + str(after))
        finally:
            b.quit()

    def test_demo(self):
        for orientation, window in (("portrait", (WIDTH, HEIGHT)), ("landscape", (HEIGHT, WIDTH))):
            self.demo(orientation, window)

    def demo(self, orientation, window):
        b = self.browser(*window)
        try:
            start = time.time()
            b.open(self.url(f"demo=1&fast=1&seed=1&orientation={orientation}"))
            self.wait_status(b, ("finished", "failed", "ended"), 600)
            check(b.status() == "finished", f"the {orientation} demo did not finish: " + " | ".join(b.problems()))
            if orientation == "portrait":
                self.figures["seconds_for_fast_demo"] = round(time.time() - start, 2)
                self.figures["wasm_memory_mib_after_demo"] = round(
                    b.evaluate("wasmMemory.buffer.byteLength") / (1 << 20), 1)
            browser = b.log_lines()
        finally:
            b.quit()
        with open(os.path.join(ROOT, "driver", "playthrough", orientation + ".txt")) as f:
            # The demo drops the playthrough's picture lines, as the window's demo does.
            text = "".join("\n" if l.startswith("shot {SHOTS}/") else l for l in f.readlines())
        desktop = self.desktop_log(text, window)
        want, got = driver_lines(desktop), driver_lines(browser)
        check(len(want) > 50, "the desktop log is too short to compare")
        if want != got:
            first = next((i for i, (a, c) in enumerate(zip(want, got)) if a != c), min(len(want), len(got)))
            raise Failure(f"{orientation}: the browser's scenes and host calls differ from the desktop's at line "
                          f"{first}: desktop {want[first:first + 2]}, browser {got[first:first + 2]}")
        # The expectations the desktop replay test checks, in order.
        expect = os.path.join(ROOT, "tests", "scripts", f"playthrough_{orientation}.expect")
        if os.path.exists(expect):
            at = 0
            for want_line in open(expect).read().splitlines():
                if not want_line or want_line.startswith(("#", "!")):
                    continue
                while at < len(browser) and want_line not in browser[at]:
                    at += 1
                check(at < len(browser), f"{orientation}: the browser's log lacks '{want_line}' (in order)")
                at += 1

    def test_store_survives_reload(self):
        b = self.browser()
        try:
            # The host's reports, and the player turns the sound off on the title.
            first = self.script("store-set.txt", "dump\nhost callCheckFullScreenAdStatus\n"
                                "host callSetRewardedVideoCompleted 1\nhost callScaleMyView 0.5\nwait 6.5\n"
                                "tapnode Sound-On.png\nwait 0.2\n")
            b.open(self.url("seed=1&fast=1&script=" + first))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the first visit failed: " + " | ".join(b.problems()))
            fresh = last_dump(b.log_lines())["store"]
            check(fresh.get("FullScreenAdStatus") is not True, f"a fresh profile already has a store: {fresh}")
            b.wait_for(lambda: b.evaluate("document.body.dataset.storeSyncing === '0'"
                                          " && Number(document.body.dataset.storeSyncs) > 0"), 30,
                       "the store to reach the browser's storage")
            second = self.script("store-get.txt", "dump\n")
            b.open(self.url("seed=1&fast=1&script=" + second))
            self.wait_status(b, ("finished", "failed"), 60)
            dump = last_dump(b.log_lines())
            store = dump["store"]
            check(store.get("FullScreenAdStatus") is True and store.get("isVideoCompleted") is True,
                  f"the store after a reload lost the visit's values: {store}")
            # The sound is as the player left it.
            check(store.get("SoundOn") is False and dump["globals"]["Music"] == 0,
                  f"the sound switch after a reload: {store.get('SoundOn')}, Music {dump['globals']['Music']}")
            # The launch writes the ratio anew, as on the desktop.
            check(store.get("AdScaleRatio") == 1, f"AdScaleRatio after the launch: {store.get('AdScaleRatio')}")
        finally:
            b.quit()

    def test_album_survives_reload_and_exports_as_a_download(self):
        b = self.browser()
        try:
            # The photo shoot (level 8, seven pages on) and one photo.
            pages = "tapnode LevelNext.png\nwait 1.2\n" * 7
            first = self.script("album-take.txt", "wait 6.5\ntapnode MS_play-button.png\nwait 7.5\n" + pages +
                                "tapl 384 412\nwait 9\ntapnode Setting_Camera.png\nwait 1.5\n")
            b.open(self.url("seed=1&fast=1&script=" + first))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the first visit failed: " + " | ".join(b.problems()))
            added = [l for l in b.log_lines() if " album add " in l]
            check(len(added) == 1, f"the camera kept {len(added)} photos")
            b.wait_for(lambda: b.evaluate("document.body.dataset.storeSyncing === '0'"
                                          " && Number(document.body.dataset.storeSyncs) > 0"), 30,
                       "the album to reach the browser's storage")
            # After a reload the album shows it; a grown-up exports it as a download.
            second = self.script("album-show.txt", "wait 6.5\ntapnode MS_Album.png\nwait 6.5\n"
                                 "tapnode Album_Frame.png\nwait 1\ntapnode Album_Export.png\nwait 0.6\n"
                                 "gate pass\nwait 1\n")
            b.open(self.url("seed=1&fast=1&script=" + second))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the second visit failed: " + " | ".join(b.problems()))
            lines = b.log_lines()
            check(any(l.endswith(" album show 1") for l in lines), "the album lost its photo across the reload")
            check(any(" host saveToGallary " in l and l.endswith(added[0].split(" album add ")[1]) for l in lines),
                  "the export did not hand the photo to the page")
            b.wait_for(lambda: b.evaluate("document.getElementById('share-dialog').classList.contains('shown')"), 10,
                       "the photo to be offered as a download")
        finally:
            b.quit()

    def title_screenshot(self, renderer):
        script = self.script("title-shot.txt", f"wait {TITLE_TIME}\nbackground\n")
        b = self.browser()
        try:
            # The whole design, as the golden shows it.
            b.open(self.url(f"seed=1&fast=1&banner=1&window={WIDTH}x{HEIGHT}&renderer={renderer}&script={script}"))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the title script failed: " + " | ".join(b.problems()))
            time.sleep(0.3)
            png = b.screenshot()
        finally:
            b.quit()
        if self.options.keep:
            with open(os.path.join(self.options.keep, f"browser-title-{renderer}.png"), "wb") as f:
                f.write(png)
        picture = read_png(png)
        check(picture[:2] == (WIDTH, HEIGHT), f"the screenshot is {picture[:2]}, not {WIDTH}x{HEIGHT}")
        return reduce(picture, GOLDEN_SCALE)

    def title_reference(self):
        """The golden of the title, else the desktop's own picture of that moment."""
        if os.path.exists(TITLE_GOLDEN):
            with open(TITLE_GOLDEN, "rb") as f:
                return read_png(f.read()), "the golden " + os.path.relpath(TITLE_GOLDEN, ROOT)
        shot = os.path.join(self.work, "desktop-title.png")
        self.desktop_log(f"wait {TITLE_TIME}\nshot {shot}\n")
        with open(shot, "rb") as f:
            return reduce(read_png(f.read()), GOLDEN_SCALE), "the desktop's picture"

    def test_title_picture(self):
        reference, against = self.title_reference()
        # SDL's software renderer in the page draws what the desktop's
        # headless pictures show: the golden's own tolerance holds.
        software = self.title_screenshot("software")
        differing = differing_pixels(software, reference)
        check(differing is not None, f"the picture's size differs from {against}")
        self.figures["title_reduced_pixels_differing_software"] = differing
        check(differing <= GOLDEN_ALLOWED, f"the title drawn in software differs from {against} in {differing} "
                                           f"reduced pixels (at most {GOLDEN_ALLOWED})")
        # WebGL, what players see, filters scaled and turned pictures where
        # the software renderer picks the nearest pixel: edges differ, but
        # not the layout. A node out of place by a frame's motion differs in
        # thousands of reduced pixels.
        webgl = self.title_screenshot("webgl")
        differing = differing_pixels(webgl, reference)
        self.figures["title_reduced_pixels_differing_webgl"] = differing
        allowed = len(reference[2]) * len(reference[2][0]) // 100
        check(differing <= allowed, f"the title drawn with WebGL differs from {against} in {differing} "
                                    f"reduced pixels (at most {allowed}, 1 %)")

    def test_share_and_exit(self):
        b = self.browser()
        try:
            # Share asks the grown-ups' gate first; the right answer shares.
            script = self.script("share-exit.txt",
                                 "wait 6.5\ntapnode share.png\nwait 0.5\ngate pass\nwait 1\nkey back\nwait 0.5\n")
            b.open(self.url("seed=1&fast=1&script=" + script))
            self.wait_status(b, ("finished", "failed"), 60)
            check(b.status() == "finished", "the script failed: " + " | ".join(b.problems()))
            lines = b.log_lines()
            check(any(l.endswith(" gate passed") for l in lines), "the gate was not passed")
            check(any(l.endswith(" host openShare ()V") for l in lines), "the share button did not ask the host")
            # No share sheet in a headless browser: the picture is offered as a download.
            b.wait_for(lambda: b.evaluate("document.getElementById('share-dialog').classList.contains('shown')"), 10,
                       "the shared picture to be offered")
            size = b.wait_for(lambda: b.evaluate("(() => { const i = document.getElementById('share-picture');"
                                                 " return i.complete && i.naturalWidth ? [i.naturalWidth, i.naturalHeight]"
                                                 " : null; })()"), 10, "the shared picture to load")
            check(size == [WIDTH, HEIGHT], f"the shared picture is {size}, not the design size")
            check(b.evaluate("document.getElementById('share-save').href.startsWith('blob:')"),
                  "the picture is not offered as a download")
            b.click(*b.element_centre("#share-close"))
            # The back key on the title asked for the exit dialog; Yes ends the game.
            check(any(l.endswith(" host exitGameAdPopup ()V") for l in lines), "the back key asked for no exit dialog")
            dialog_shown = "document.getElementById('exit-dialog').classList.contains('shown')"
            check(b.evaluate(dialog_shown), "the exit dialog is not shown")
            # Escape closes the dialog (the game does not hear it) ...
            asked = sum(l.endswith(" host exitGameAdPopup ()V") for l in b.log_lines())
            b.key("Escape", 27)
            b.wait_for(lambda: not b.evaluate(dialog_shown), 5, "Escape to close the exit dialog")
            time.sleep(0.3)
            check(sum(l.endswith(" host exitGameAdPopup ()V") for l in b.log_lines()) == asked,
                  "the Escape that closed the dialog reached the game")
            # ... and with no dialog up it is the game's back key, which asks
            # again (once the title takes keys again: it rests a second after
            # each back key).
            def press_back():
                if b.evaluate(dialog_shown):
                    return True
                b.key("Escape", 27)
                time.sleep(0.4)
                return b.evaluate(dialog_shown)
            b.wait_for(press_back, 10, "the back key to ask for the exit dialog again")
            b.click(*b.element_centre("#exit-yes"))
            self.wait_status(b, ("ended",), 10)
            check(b.log_lines()[-1].endswith(" exit 0"), "the game did not end with status 0: " + b.log_lines()[-1])
            check(b.evaluate("document.getElementById('ended').classList.contains('shown')"), "no end message")
        finally:
            b.quit()

    def test_orientations(self):
        # (page size, query, design the game gets, where the backdrop goes on);
        # the game's picture has the shape of the part of the design it shows:
        # the portrait content without banner=1, else (and always in
        # landscape, whose top bar lies in the band) the whole design.
        cases = [
            ((1024, 768), "", [768, 1024], "left and right"),
            ((1024, 768), "banner=1", [768, 1024], "left and right"),
            ((1024, 768), "orientation=landscape", [1024, 768], "fills the page"),
            ((1024, 768), "orientation=landscape&banner=1", [1024, 768], "fills the page"),
            ((1024, 768), "orientation=auto", [1024, 768], "fills the page"),
            ((600, 1000), "orientation=auto", [768, 1024], "above and below"),
            ((600, 1000), "orientation=landscape", [1024, 768], "above and below"),
        ]
        script = self.script("dump.txt", "dump\n")
        for (w, h), query, design, shape in cases:
            b = self.browser(w, h)
            try:
                b.open(self.url(f"fast=1&script={script}&{query}"))
                self.wait_status(b, ("finished", "failed"), 60)
                check(b.status() == "finished", f"{query or 'default'} on {w}x{h}: " + " | ".join(b.problems()))
                dump = last_dump(b.log_lines())
                got = dump["design"]
                check(got == design, f"{query or 'default'} on {w}x{h}: design {got}, not {design}")
                shown = shown_part(dump)
                whole = "banner=1" in query or design[0] > design[1]
                check(whole == (shown == [0, 0] + design), f"{query or 'default'} on {w}x{h}: the canvas shows {shown}")
                left, top, cw, ch = self.frame_rect(b)
                check(abs(cw / ch - shown[2] / shown[3]) < 0.01, f"{query} on {w}x{h}: the picture is {cw}x{ch}")
                check(abs(left * 2 + cw - w) <= 2 and abs(top * 2 + ch - h) <= 2, f"{query} on {w}x{h}: not centred")
                check((cw >= w - 2 or ch >= h - 2), f"{query} on {w}x{h}: the picture does not touch two edges")
                canvas = self.canvas_rect(b)
                check(canvas[2] >= w - 1 and canvas[3] >= h - 1, f"{query} on {w}x{h}: the canvas is {canvas}")
            finally:
                b.quit()

    def test_refusals(self):
        b = self.browser()
        try:
            # A value the game would refuse is left out with one console line,
            # and the game starts with its default: never a dead end.
            cases = [("seed=many", "seed"), ("orientation=sideways", "orientation"), ("window=huge", "window"),
                     ("interstitial-delay=soon", "interstitial-delay"), ("fast=yes", "fast"),
                     ("script=http://192.0.2.1/evil.txt", "script")]
            for query, key in cases:
                b.open(self.url(query))
                self.wait_status(b, ("running", "failed"), 60)
                b.wait_for(lambda: any(l.endswith(" scene LoadingScreen") for l in b.log_lines()), 30,
                           f"{query}: the game to start")
                check(b.status() == "running", f"{query}: the game did not start")
                said = [w for w in b.warnings() if w.startswith(f"option {key}:")]
                check(len(said) == 1, f"{query}: not one console line: {b.warnings()}")
                check(b.problems() == [], f"{query}: console errors: {b.problems()}")
                check(not b.evaluate("document.getElementById('problem').classList.contains('shown')"),
                      f"{query}: the problem view is shown")
            # A replay whose command names a node that is not there stops, as on
            # the desktop: the program's own error, with Retry.
            b.open(self.url("fast=1&script=" + self.script("missing.txt", "wait 1\ntapnode NoSuchPicture.png\n")))
            self.wait_status(b, ("failed", "finished"), 60)
            check(b.status() == "failed" and b.evaluate("document.body.dataset.code") == "2",
                  "a missing node did not stop the replay with status 2")
            check(any(p.startswith("line 2:") for p in b.problems()), "the failed line was not named: " + str(b.problems()))
            check(b.evaluate("document.getElementById('problem').classList.contains('shown')"), "no problem view")
        finally:
            b.quit()

    # --- the page on a phone, touch only -------------------------------------------

    def desktop_lines_at(self, command):
        """What the desktop driver logs for `command` on the title (the texts, without times)."""
        lines = self.desktop_log(f"wait 6.5\n{command}\nwait 0.5\n")
        at = next(i for i, l in enumerate(lines) if float(l.split()[0]) >= 6.5)
        moment = lines[at].split()[0]
        return [l.split(" ", 1)[1] for l in lines[at:] if l.split()[0] == moment]

    def test_phone_sound_background_and_back(self):
        b = self.phone()
        try:
            b.before_load(AUDIO_PROBE)
            self.open_title(b)
            states, _ = b.evaluate("joyfulAudio()")
            check(states and all(s == "suspended" for s in states),
                  f"before any touch the sound should wait for one (a phone's rule): {states}")
            # One tap on the game (here on the title's picture, away from its buttons).
            left, top, w, h = self.canvas_rect(b)
            b.touch(left + w * 0.5, top + h * 0.9)
            b.wait_for(lambda: all(s == "running" for s in b.evaluate("joyfulAudio()")[0]), 5,
                       "the sound to start after one tap")
            loud = b.wait_for(lambda: b.evaluate("joyfulAudio()")[1] > 0.001 and b.evaluate("joyfulAudio()")[1], 5,
                              "the music to be heard")
            self.figures["phone_sound_peak_after_one_tap"] = round(loud, 3)

            # Hidden: the game's background, as the desktop driver's `background` command.
            seen = len(b.log_lines())
            b.minimise(True)
            b.wait_for(lambda: b.evaluate("document.hidden"), 5, "the page to be hidden")
            b.wait_for(lambda: len(b.log_lines()) > seen, 5, "the game to hear of the background")
            time.sleep(0.5)
            got = [l.split(" ", 1)[1] for l in b.log_lines()[seen:]]
            want = self.desktop_lines_at("background")
            check(got == want, f"the hidden page logged {got}, the desktop's background {want}")
            states, _ = b.evaluate("joyfulAudio()")
            check(all(s != "running" for s in states), f"the hidden page still sends sound: {states}")
            b.minimise(False)
            b.wait_for(lambda: not b.evaluate("document.hidden"), 5, "the page to be shown again")
            b.wait_for(lambda: all(s == "running" for s in b.evaluate("joyfulAudio()")[0]), 5,
                       "the sound to come back")
            shown = [l.split(" ", 1)[1] for l in b.log_lines()[seen + len(got):]]
            want = self.desktop_lines_at("foreground")
            check(shown[:len(want)] == want, f"shown again, the page logged {shown}, the desktop's foreground {want}")
            clock = float(b.log_lines()[-1].split()[0])

            # The back button is the game's back key: on the title it asks first
            # (once the title takes keys, 6.5 s after the start on its clock).
            time.sleep(2.5)
            url = b.evaluate("location.href")
            b.history_back()
            dialog = "document.getElementById('exit-dialog').classList.contains('shown')"
            try:
                b.wait_for(lambda: b.evaluate(dialog), 5, "the back button to ask before leaving")
            except TimeoutError as e:
                raise Failure(f"{e}: {b.log_lines()[-6:]}, {b.evaluate('JSON.stringify(history.state)')}")
            check(b.evaluate("location.href") == url, "the back button left the page")
            check(float(b.log_lines()[-1].split()[0]) > clock + 2, "the game did not go on after it was shown again")
            check(b.log_lines()[-1].endswith(" host exitGameAdPopup ()V"), "the back button was not the back key")
            # Back again closes the question, and the game is still there.
            b.history_back()
            b.wait_for(lambda: not b.evaluate(dialog), 5, "the second back to close the question")
            time.sleep(1.2)  # the title rests a second after a back key
            check(b.evaluate("location.href") == url and b.status() == "running", "the second back left the game")
            # Tapping play leads on; back on the level screen is the game's own back (the title again).
            b.touch(*self.title_button(b, "MS_play-button.png"))
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30, "the level screen")
            time.sleep(1.2)
            seen = len(b.log_lines())
            b.history_back()
            b.wait_for(lambda: any(" replace LoadingScreen" in l for l in b.log_lines()[seen:]), 5,
                       "the back button to lead back from the level screen")
            check(b.evaluate("location.href") == url, "the back button left the page on the level screen")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            b.quit()

    def test_phone_shapes(self):
        b = self.phone()
        try:
            self.open_title(b)
            left, top, w, h = self.frame_rect(b)
            upright_shape = w / h
            check(abs(w - PHONE[0]) <= 1 and abs(left) <= 1, f"upright, the game does not fill the width: {[left, top, w, h]}")
            check(abs(top * 2 + h - PHONE[1]) <= 2, f"upright, the game is not centred: {[left, top, w, h]}")
            # The page's colours (the theme, a safe area's bars) follow the
            # picture's edges from the game's first frames on.
            b.wait_for(lambda: b.evaluate("document.body.dataset.edges"), 5, "the page to take the picture's colours")
            frames = int(b.evaluate("document.body.dataset.edgesFrames || '0'"))
            check(0 < frames <= 5, f"the page took the picture's colours {frames} frames after the first")
            # No plain bar above and below the picture: the scene's backdrop
            # goes on to the page's edges.
            time.sleep(0.6)
            share = flat_share(read_png(b.screenshot()), (left, top, w, h))
            self.figures["phone_title_flat_share"] = round(share, 4)
            check(share <= FLAT_SHARE, f"{share:.1%} of the phone's screen is one flat colour beside the title")
            # Nothing scrolls, zooms, bounces or opens a menu on a long press.
            styles = b.evaluate("(() => { const c = getComputedStyle(document.getElementById('canvas')),"
                                " h = getComputedStyle(document.documentElement), d = getComputedStyle(document.body);"
                                " return [c.touchAction, h.overscrollBehaviorY, d.overscrollBehaviorY, d.touchAction,"
                                " document.querySelector('meta[name=viewport]').content]; })()")
            check(styles[0] == "none" and styles[3] == "none", f"touch-action on the game and the page: {styles}")
            check(styles[1] == "none" and styles[2] == "none", f"overscroll on the page: {styles}")
            check("user-scalable=no" in styles[4], f"the page can be zoomed: {styles[4]}")
            menu = b.evaluate("(() => { const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                              " document.getElementById('canvas').dispatchEvent(e); return e.defaultPrevented; })()")
            check(menu, "a long press would open the browser's menu")
            # A finger dragged down from the top (a pull to refresh) moves nothing.
            b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 200, "y": 120, "id": 2}])
            for y in range(140, 700, 40):
                b.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": 200, "y": y, "id": 2}])
            b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            check(b.evaluate("[scrollX, scrollY, visualViewport.scale, visualViewport.offsetTop]") == [0, 0, 1, 0],
                  "a drag scrolled or zoomed the page")
            check(b.status() == "running" and not b.evaluate("performance.getEntriesByType('navigation').length > 1"),
                  "the drag reloaded the page")
            # Turned sideways: the portrait game stays, with a picture asking to turn the phone back.
            b.emulate(PHONE[1], PHONE[0])
            b.wait_for(lambda: b.evaluate("document.body.classList.contains('sideways')"), 5,
                       "the picture asking to turn the phone")
            left, top, w, h = self.frame_rect(b)
            check(abs(w / h - upright_shape) < 0.01 and w < h and abs(h - PHONE[0]) <= 1,
                  f"sideways, the game is not upright: {[w, h]}")
            turn = b.evaluate("(() => { const r = document.getElementById('turn').getBoundingClientRect();"
                              " return [r.left, r.width, getComputedStyle(document.getElementById('turn')).display]; })()")
            check(turn[2] != "none" and turn[0] >= left + w - 1, f"the turn picture is not beside the game: {turn}")
            # Its words read on any bar: light on a dark label, at least 4.5:1.
            colours = b.evaluate("(() => { const s = getComputedStyle(document.querySelector('#turn div'));"
                                 " return [s.color, s.backgroundColor]; })()")
            ratio = contrast_ratio(*(tuple(int(v) for v in re.findall(r"[0-9.]+", c)[:3]) for c in colours))
            check(ratio >= 4.5, f"the turn message's contrast is {ratio:.2f}:1 ({colours})")
            # Tapping still works sideways: play leads to the level screen.
            b.touch(*self.title_button(b, "MS_play-button.png"))
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen after a sideways tap")
            b.emulate(*PHONE)
            time.sleep(2.5)  # the fade is over
            share = flat_share(read_png(b.screenshot()), self.frame_rect(b))
            self.figures["phone_level_screen_flat_share"] = round(share, 4)
            check(share <= FLAT_SHARE, f"{share:.1%} of the phone's screen is one flat colour beside the level screen")
            b.wait_for(lambda: not b.evaluate("document.body.classList.contains('sideways')"), 5,
                       "the picture to go once the phone is upright")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            b.quit()

    def test_device_pixels(self):
        """The canvas is drawn at the device's pixels (a phone of pixel ratio 3), again at its
        new size when the phone turns, and within what memory allows on a large screen."""
        def sizes(b):
            return b.evaluate("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
                              " return [c.width, c.height, r.width, r.height]; })()")
        b = self.phone(pixel_ratio=3)
        try:
            self.open_title(b)
            width, height, css_w, css_h = sizes(b)
            check(abs(width - css_w * 3) <= 3 and abs(height - css_h * 3) <= 3,
                  f"the canvas has {width}x{height} pixels for {css_w}x{css_h} CSS pixels at ratio 3")
            # Turned: drawn at its new size, and a tap still lands where it should.
            b.emulate(PHONE[1], PHONE[0])
            b.wait_for(lambda: abs(sizes(b)[1] - sizes(b)[3] * 3) <= 3 and sizes(b)[3] < css_h - 10, 5,
                       "the canvas at its new size")
            b.emulate(*PHONE)
            b.wait_for(lambda: abs(sizes(b)[0] - sizes(b)[2] * 3) <= 3 and sizes(b)[2] > PHONE[0] - 2, 5,
                       "the canvas upright again")
            time.sleep(1.6)
            b.touch(*self.title_button(b, "MS_play-button.png"))
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen after a tap at ratio 3")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            b.quit()
        b = self.browser(2560, 1440, pixel_ratio=2)
        try:
            self.open_title(b)
            width, height, css_w, css_h = sizes(b)
            check(width * height <= 4194304 and width > css_w * 1.05,
                  f"on a large screen at ratio 2 the canvas has {width}x{height} pixels for {css_w}x{css_h}")
        finally:
            b.quit()

    # --- loading ---------------------------------------------------------------------

    def test_loading_problems(self):
        build = self.build_file()
        launch = "/" + build["packs"][0]["url"]
        cases = [
            # (what goes wrong, how: missing / stalled / blocked, address)
            ("the program is missing", "missing", "/" + build["code"]["wasm"]),
            ("the launch's files are missing", "missing", launch),
            ("the launch's files stall", "stalled", launch),
            ("the network is gone", "blocked", "*.wasm"),
        ]
        for what, how, address in cases:
            b = self.phone()
            try:
                if how == "missing":
                    serve.Handler.missing.add(address)
                elif how == "stalled":
                    serve.Handler.stalled.add(address)
                else:
                    b.block([address])
                b.open(self.url("seed=1"))
                shown = "document.getElementById('problem').classList.contains('shown')"
                b.wait_for(lambda: b.evaluate(shown), 30, f"{what}: the problem to be shown")
                text = b.evaluate("document.getElementById('problem-text').textContent")
                check(text.count(".") == 1 and not re.search(r"wasm|pack|HTTP|40\d|json|\.js|error", text, re.I),
                      f"{what}: not one plain sentence: {text!r}")
                check(b.evaluate("document.getElementById('retry').offsetParent !== null"), f"{what}: no Retry")
                check(any(address.strip("*/") in p or "no data came" in p or "Failed to fetch" in p
                          for p in b.problems()), f"{what}: the details are not on the console: {b.problems()}")
                check(b.status() == "loading", f"{what}: the page says {b.status()}")
                # Mended, Retry starts the game.
                serve.Handler.missing.clear()
                serve.Handler.stalled.clear()
                b.block([])
                left, top = b.element_centre("#retry")
                b.touch(left, top)
                b.wait_for(lambda: any(l.endswith(" scene LoadingScreen") for l in b.log_lines()), 30,
                           f"{what}: the game after Retry")
            finally:
                serve.Handler.missing.clear()
                serve.Handler.stalled.clear()
                b.quit()

    def tap_play_when_ready(self, b):
        """Taps the title's play button once the title takes taps (6.5 s after the start on its
        clock, which follows the wall clock's pace)."""
        time.sleep(2.6)
        b.touch(*self.title_button(b, "MS_play-button.png"))

    def test_a_background_pack_that_fails(self):
        """A pack of the background that fails says nothing: the title and the screens whose
        files are there play on, the pack is fetched again by itself after a growing pause,
        and at once when the line comes back."""
        self.read_title_dump()
        build = self.build_file()
        later = "/" + [p for p in build["packs"] if p.get("language") is None][7]["url"]  # the mandap's, fetched after the title
        shown = "document.getElementById('problem').classList.contains('shown')"
        b = self.phone()
        try:
            serve.Handler.missing.add(later)
            self.open_title(b)
            b.wait_for(lambda: serve.Handler.asked.get(later, 0) >= 2, 30, "the failed pack to be fetched again")
            check(not b.evaluate(shown) and not b.evaluate("document.body.classList.contains('waiting')"),
                  "a failed background pack was shown to the player")
            self.tap_play_when_ready(b)
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen, whose files are there")
            # The pause between the tries grows ...
            b.wait_for(lambda: int(b.evaluate("document.body.dataset.retryPause || '0'")) >= 8000, 40,
                       "the pause between tries to grow")
            tries = serve.Handler.asked[later]
            # ... and once the line is back the pack comes at once, not after it.
            b.network(offline=True)
            time.sleep(0.3)
            serve.Handler.missing.clear()
            back = time.time()
            b.network(offline=False)
            b.wait_for(lambda: b.evaluate("document.body.dataset.assets") == "all", 30, "every pack")
            check(time.time() - back < 4, f"the pack came {time.time() - back:.1f} s after the line came back")
            check(serve.Handler.asked[later] == tries + 1, "the pack was not fetched once more when the line came back")
            check(b.status() == "running" and not b.evaluate(shown), "the game stopped for a background pack")
            check(b.evaluate("performance.getEntriesByType('navigation').length") == 1, "the page was loaded again")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            serve.Handler.missing.clear()
            b.quit()

    def test_a_screen_whose_files_are_missing_waits(self):
        """Entering a screen whose files have not come: its loading screen waits, with the
        waiting picture and no words, and goes on by itself once they come."""
        self.read_title_dump()
        build = self.build_file()
        level = "/" + [p for p in build["packs"] if p.get("language") is None][3]["url"]  # the level screen's pictures
        waiting = "document.body.classList.contains('waiting')"
        b = self.phone()
        try:
            serve.Handler.missing.add(level)
            self.open_title(b)
            self.tap_play_when_ready(b)
            tapped = len(b.log_lines())
            b.wait_for(lambda: b.evaluate(waiting), 30, "the waiting picture")
            view = b.evaluate("(() => { const w = document.getElementById('waiting'), r = w.getBoundingClientRect();"
                              " return [w.innerText.trim(), getComputedStyle(w).display, r.width, r.height,"
                              " document.getElementById('problem').classList.contains('shown')]; })()")
            check(view[0] == "" and view[1] != "none" and view[2] > 40 and view[3] > 20 and not view[4],
                  f"the waiting picture: {view}")
            lines = b.log_lines()[tapped:]
            check(any(l.endswith(" scene LoadingScreen") for l in lines) and
                  not any(l.endswith(" scene LevelScreen") for l in lines), "the loading screen did not wait")
            time.sleep(1)
            serve.Handler.missing.clear()
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 20,
                       "the level screen once its files came")
            check(not b.evaluate(waiting), "the waiting picture stayed")
            check(not any(" missing " in l for l in b.log_lines()), "pictures were missing")
            check(b.problems() == [], "console errors: " + " | ".join(b.problems()))
        finally:
            serve.Handler.missing.clear()
            b.quit()

    def test_loading_view(self):
        # The page's own view while the program travels: the title and a bar
        # that grows with the bytes, over a slow line. The icon comes late:
        # nothing moves when it does.
        icon = "/" + re.search(r'<img src="([^"]+)"', open(os.path.join(self.options.page, "index.html")).read()).group(1)
        b = self.phone()
        try:
            serve.Handler.delayed[icon] = 1.5
            b.network(latency=LINE_LATENCY_MS, bytes_per_second=LINE_BYTES_PER_SECOND // 4, cache=False)
            b.open(self.url("seed=1"))
            b.wait_for(lambda: b.status(), 30, "the page")  # not the blank one before it
            widths, places = [], []
            deadline = time.time() + 60
            while b.status() == "loading" and time.time() < deadline:
                view = b.evaluate("(() => { const l = document.getElementById('loading'), i = l.querySelector('img');"
                                  " return [getComputedStyle(l).display, l.innerText,"
                                  " document.getElementById('progress').getAttribute('aria-valuenow'),"
                                  " i.naturalWidth > 0, [l.querySelector('h1'), i, document.getElementById('progress')]"
                                  ".map((e) => Math.round(e.getBoundingClientRect().top))]; })()")
                if view[0] != "none":
                    widths.append(int(view[2]))
                    places.append((view[3], tuple(view[4])))
                    text = view[1]
                time.sleep(0.2)
            check(b.status() == "running", f"the game did not start over the slow line: {b.status()}, {b.problems()}")
            check("Saffron Joyful Day" in text and not re.search(r"download|data|wasm|\.\.\.", text, re.I),
                  f"the loading view says {text!r}")
            check(widths == sorted(widths) and widths[-1] >= 90 and len(set(widths)) >= 4,
                  f"the progress bar did not grow with the bytes: {widths}")
            check({there for there, _ in places} == {False, True}, f"the icon did not come late: {places}")
            check(len({place for _, place in places}) == 1, f"the loading view moved when the icon came: {places}")
        finally:
            serve.Handler.delayed.clear()
            b.quit()

    def test_slow_line_to_the_title(self):
        """Bytes and seconds before the title on an 8 Mbit/s, 40 ms line, nothing cached,
        and how long each next scene's files then take."""
        b = self.phone()
        try:
            b.network(latency=LINE_LATENCY_MS, bytes_per_second=LINE_BYTES_PER_SECOND, cache=False)
            start = time.time()
            self.open_title(b)
            seconds = time.time() - start
            moved = b.evaluate("(() => { let n = 0; for (const e of performance.getEntries())"
                               " if (e.transferSize !== undefined) n += e.transferSize; return n; })()")
            self.figures["slow_line_seconds_to_title"] = round(seconds, 2)
            self.figures["slow_line_bytes_before_title"] = moved
            check(moved <= 2_500_000, f"{moved:,} bytes travelled before the title (at most 2.5 MB)")
            check(seconds <= 6.5, f"the title came {seconds:.1f} s after the navigation (at most 6 s)")
            # Straight on to the level screen (once the title takes taps, 6.5 s
            # after the start on its clock): its loading screen finds its files there.
            time.sleep(2.6)
            b.touch(*self.title_button(b, "MS_play-button.png"))
            tapped = len(b.log_lines())
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30, "the level screen")
            def gap(lines):
                cut = [float(l.split()[0]) for l in lines if " replace LoadingScreen" in l or " replace LevelScreen" in l]
                return cut[1] - cut[0] if len(cut) == 2 else None
            want = gap(self.desktop_log("wait 6.5\ntapnode MS_play-button.png\nwait 8\n"))
            got = gap(b.log_lines()[tapped:])
            check(got is not None and abs(got - want) < 0.05,
                  f"the loading screen before the level screen took {got} s, {want} s on the desktop: it waited")
            # Then every pack, in the background.
            waited = time.time()
            b.wait_for(lambda: b.evaluate("document.body.dataset.assets") == "all", 120, "every pack")
            self.figures["slow_line_seconds_for_every_pack_after_level_screen"] = round(time.time() - waited, 1)
        finally:
            b.quit()

    # --- languages ---------------------------------------------------------------------

    def test_languages(self):
        """The browser's languages choose the game's and the page's; only that
        language's pictures travel; the title's choice follows the page and
        is kept for the next visit; lang= shows a language."""
        build = self.build_file()
        language_of = {"/" + p["url"]: p.get("language") for p in build["packs"]}
        profile = tempfile.mkdtemp(prefix="joyfulday-chromium-", dir=self.work)
        b = self.phone(profile=profile, languages="hi-IN,hi,en")
        try:
            self.open_title(b)
            check("0.000 language hi" in b.log_lines(), "the browser's Hindi is not the game's")
            check(b.evaluate("document.documentElement.lang") == "hi", "the page is not in Hindi")
            title = b.evaluate("document.getElementById('loading-title').textContent")
            check(title == "\u0915\u0947\u0938\u0930\u093f\u092f\u093e \u0916\u0941\u0936\u093f\u092f\u094b\u0902 "
                  "\u0915\u093e \u0926\u093f\u0928", f"the loading view's title: {title!r}")
            b.wait_for(lambda: b.evaluate("document.body.dataset.assets") == "all", 60, "every pack of Hindi")
            fetched = b.evaluate("performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)"
                                 ".filter((p) => p.endsWith('.pack'))")
            languages = {language_of.get(p) for p in fetched}
            check(languages == {None, "hi"}, f"packs of these languages travelled: {languages}")
            # Tamil on the title: the page follows, and keeps it for the next visit.
            row = self.row_dump()
            time.sleep(2.6)  # the title takes taps 6.5 s after the start
            b.touch(*self.title_button(b, "Language.png"))
            time.sleep(1)
            node = next(n for n in row["nodes"] if n.get("image") == "Language_ta.png")
            x, y, w, h = node["screen"]
            left, top, cw, ch = self.frame_rect(b)
            sx, sy, sw, sh = shown_part(row)
            b.touch(left + (x + w / 2 - sx) * cw / sw, top + (sy + sh - (y + h / 2)) * ch / sh)
            b.wait_for(lambda: any(l.endswith(" language ta") for l in b.log_lines()), 10, "Tamil chosen")
            b.wait_for(lambda: sum(l.endswith(" scene MainScreen") for l in b.log_lines()) == 2, 30,
                       "the title in Tamil")
            check(b.evaluate("document.body.dataset.language") == "ta", "the page did not follow the game")
            check(not any(" missing " in l for l in b.log_lines()), "pictures were missing after the change")
            b.reload()
            b.wait_for(lambda: any(l.endswith(" scene MainScreen") for l in b.log_lines()), 60, "the title again")
            check("0.000 language ta" in b.log_lines(), "the title's choice was not kept")
        finally:
            b.quit()
        for query, code in (("lang=bn", "bn"), ("lang=zz", "en")):
            b = self.phone(languages="hi-IN,hi")
            try:
                self.open_title(b, "seed=1&" + query)
                check("0.000 language " + code in b.log_lines(), f"{query} does not show {code}")
            finally:
                b.quit()

    def row_dump(self):
        """The dump of the title with its row of language names open."""
        d = self.browser()
        try:
            d.open(self.url("seed=1&fast=1&lang=en&script=" +
                            self.script("row.txt", "wait 6.5\ntapnode Language.png\nwait 1\ndump\n")))
            self.wait_status(d, ("finished", "failed"), 60)
            return last_dump(d.log_lines())
        finally:
            d.quit()

    # --- offline ---------------------------------------------------------------------

    def cached(self, b, version):
        """[files, bytes] in the offline copy of `version`."""
        return b.evaluate("caches.open('joyfulday-" + version + "').then(async (c) => {"
                          " let n = 0, bytes = 0; for (const r of await c.keys()) {"
                          " n += 1; bytes += (await (await c.match(r)).arrayBuffer()).byteLength; }"
                          " return [n, bytes]; })", wait=True)

    def test_offline_and_new_build(self):
        profile = tempfile.mkdtemp(prefix="joyfulday-chromium-", dir=self.work)
        b = self.phone(profile=profile)
        version = self.build_file()["version"]
        listed = self.page_files()
        try:
            self.open_title(b)
            b.wait_for(lambda: b.evaluate("document.body.dataset.offline") == version, 120,
                       "the service worker to keep the build")
            # Every file but the packs of the languages the page did not show.
            others = {p["url"] for p in self.build_file()["packs"] if p.get("language") not in (None, "en")}
            listed = [f for f in listed if f not in others]
            b.wait_for(lambda: self.cached(b, version)[0] == len(listed), 120, "every file in the offline copy")
            self.figures["service_worker_cache_files"], self.figures["service_worker_cache_bytes"] = \
                self.cached(b, version)
            # Installable: the browser reads the manifest without a fault and finds nothing missing.
            manifest = b.call("Page.getAppManifest")
            check(manifest.get("errors") == [], f"the manifest's faults: {manifest.get('errors')}")
            data = json.loads(manifest["data"])
            check(data["display"] in ("fullscreen", "standalone") and data["orientation"] == "portrait"
                  and {i["sizes"] for i in data["icons"]} == {"192x192", "512x512"}
                  and any(i["purpose"] == "maskable" for i in data["icons"]), f"the manifest: {data}")
            faults = b.call("Page.getInstallabilityErrors")["installabilityErrors"]
            check(faults == [], f"the browser would not install the page: {faults}")
            # Offline, a reload still shows the title, and a scene plays.
            b.network(offline=True)
            b.reload()
            b.wait_for(lambda: any(l.endswith(" scene MainScreen") for l in b.log_lines()), 60, "the title offline")
            self.tap_play_when_ready(b)
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen offline")
            check(not any("missing" in l for l in b.log_lines()), "offline, pictures were missing")
        finally:
            b.quit()
        # A new build deployed: its worker caches it, keeps the packs the two
        # builds share and drops the old copy. Tried on a page of its own
        # that only registers the worker: in headless Chromium a page drawing
        # every frame in software holds the worker's update checks up.
        with open(os.path.join(self.work, "worker.html"), "w") as f:
            f.write("<!DOCTYPE html><script>navigator.serviceWorker.register('sw.js');</script>")
        b = self.browser(profile=profile)
        worker = os.path.join(self.work, "sw.js")
        try:
            b.open(self.base + "worker.html")
            b.wait_for(lambda: b.evaluate("caches.keys()", wait=True) == ["joyfulday-" + version], 60,
                       "the worker of the first build")
            text = open(os.path.realpath(worker)).read()
            os.unlink(worker)
            with open(worker, "w") as f:
                f.write(text.replace(version, version + "-next"))
            asked = sum(n for path, n in serve.Handler.asked.items() if path.startswith("/packs/"))
            b.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())", wait=True)
            b.wait_for(lambda: b.evaluate("caches.keys()", wait=True) == ["joyfulday-" + version + "-next"], 60,
                       "the new build's cache to replace the old one")
            count = self.cached(b, version + "-next")[0]
            check(count == len(listed), f"the new build's cache holds {count} files of {len(listed)}")
            check(sum(n for path, n in serve.Handler.asked.items() if path.startswith("/packs/")) == asked,
                  "the new build's worker fetched packs the old copy had")
        finally:
            b.quit()
            os.unlink(worker)
            os.symlink(os.path.join(self.options.page, "sw.js"), worker)

    def test_offline_after_a_short_visit(self):
        """A visit cut short at the title keeps what it brought: offline, the page opens again,
        shows the title and plays the screens whose files came."""
        self.read_title_dump()
        build = self.build_file()
        # The line went before the packs of the fifth step on came; those
        # before it (the language shown's) are kept.
        never = {"/" + p["url"] for p in build["packs"] if p["step"] >= 5}
        came = sum(p["step"] < 5 and p.get("language") in (None, "en") for p in build["packs"])
        profile = tempfile.mkdtemp(prefix="joyfulday-chromium-", dir=self.work)
        b = self.phone(profile=profile)
        try:
            serve.Handler.missing.update(never)
            self.open_title(b)
            b.wait_for(lambda: b.evaluate("document.body.dataset.offline") == build["version"], 60,
                       "the service worker")
            b.wait_for(lambda: int(b.evaluate("document.body.dataset.offlinePacks || '0'")) >= came, 30,
                       "the packs that came to be kept")
        finally:
            b.quit()
        b = self.phone(profile=profile)
        try:
            b.network(offline=True)
            self.open_title(b)
            self.tap_play_when_ready(b)
            b.wait_for(lambda: any(l.endswith(" scene LevelScreen") for l in b.log_lines()), 30,
                       "the level screen offline")
            # (A sound picked at random may live in a later pack: it stays silent.)
            missing = [l for l in b.log_lines() if " missing " in l and l.endswith(".png")]
            check(not missing, "offline, pictures were missing: " + " | ".join(missing))
            shown = "document.getElementById('problem').classList.contains('shown')"
            check(b.status() == "running" and not b.evaluate(shown), "offline, the page shows a problem")
        finally:
            serve.Handler.missing.clear()
            b.quit()

    def build_file(self):
        page = self.options.page
        with open(glob.glob(os.path.join(page, "build.*.json"))[0]) as f:
            return json.load(f)

    def page_files(self):
        page = self.options.page
        return sorted(os.path.relpath(p, page) for p in glob.glob(os.path.join(page, "**"), recursive=True)
                      if os.path.isfile(p) and os.path.basename(p) != "sw.js")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True)
    parser.add_argument("--game", required=True, help="the desktop joyfulday, for its own log and picture")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--figures", help="write the measured figures to this JSON file")
    parser.add_argument("--keep", help="copy a differing picture here")
    options = parser.parse_args()
    options.page, options.game, options.assets = (os.path.abspath(p) for p in (options.page, options.game, options.assets))
    suite = Suite(options)
    names = [n for n in dir(suite) if n.startswith("test_")]
    if options.only:
        names = [n for n in names if n[5:] in options.only or n in options.only]
    failed = 0
    try:
        for name in names:
            started = time.time()
            try:
                getattr(suite, name)()
                print(f"ok {name[5:]} ({time.time() - started:.1f} s)", flush=True)
            except (Failure, TimeoutError, RuntimeError, StopIteration, OSError, subprocess.CalledProcessError) as e:
                failed += 1
                print(f"FAIL {name[5:]}: {e}", flush=True)
    finally:
        suite.server.shutdown()
        shutil.rmtree(suite.work, ignore_errors=True)
    page = options.page
    build = suite.build_file()
    code = [build["code"]["wasm"], build["code"]["js"]]
    suite.figures["code_bytes"] = sum(os.path.getsize(os.path.join(page, f)) for f in code)
    suite.figures["code_gzip_bytes_with_page"] = sum(
        len(gzip.compress(open(os.path.join(page, f), "rb").read(), 6))
        for f in code + ["index.html", build["code"]["host"]])
    packs = [p["bytes"] for p in build["packs"]]
    suite.figures["data_bytes"] = sum(packs)
    suite.figures["data_packs"] = len(packs)
    suite.figures["data_bytes_launch_pack"] = packs[0]
    suite.figures["data_bytes_largest_pack"] = max(packs)
    suite.figures["page_bytes_every_file"] = sum(os.path.getsize(os.path.join(page, f)) for f in suite.page_files())
    print("figures " + json.dumps(suite.figures, sort_keys=True), flush=True)
    if options.figures:
        with open(options.figures, "w") as f:
            json.dump(suite.figures, f, indent=2, sort_keys=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
