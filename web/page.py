#!/usr/bin/env python3
"""Assembles the page from the program emcc emitted, the generated assets and
the page's own files (web/):

    page.py --emitted DIR --assets DIR --order FILE --source web/ --out DIR

- The game's files go into packs, one for each step of the built-in
  playthrough (joyful_asset_order says which files each step reads first):
  the launch's own files, then the title's, then each next scene's. A file
  the playthrough never reads joins the pack of the file before it in the
  asset table, which lists the files scene by scene. The page fetches the
  launch's pack before the game starts and each later one when the engine
  prepares the scene that needs it, then the rest in the background.
- Every file but index.html, sw.js and manifest.webmanifest is named after
  its content (NAME.HASH.EXT), so a host may keep them for good; the
  version key is made from all of them.
- build.HASH.json lists the packs and every file of the build; sw.js gets
  the version and the list; index.html the build file's name.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import sys

ICONS = {  # the generator's names -> what the page calls them
    "page-icon-192.png": ("icon-192", "192x192", "any"),
    "page-icon-512.png": ("icon-512", "512x512", "any"),
    "page-icon-maskable-512.png": ("icon-maskable-512", "512x512", "maskable"),
    "page-favicon-32.png": ("favicon-32", "32x32", None),
}
# The page's colours: the loading picture's dark red and the title's saffron.
BACKGROUND, THEME = "#2b0a0a", "#8a2a00"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def packs_for(order, assets_dir):
    """[(name, [files])] in the playthrough's order, every asset in one pack."""
    steps = [s for s in order["steps"] if s["files"]]
    table = order["assets"]
    pack_of, packs = {}, []
    for index, step in enumerate(steps):
        files = [f for f in step["files"] if f not in pack_of and os.path.isfile(os.path.join(assets_dir, f))]
        if not files:
            continue
        name = "launch" if index == 0 else re.sub(r"[^A-Za-z0-9]+", "-", step["scene"])
        for f in files:
            pack_of[f] = len(packs)
        packs.append((name, files))
    if not packs:
        raise SystemExit("page.py: the playthrough read no files")
    # The rest: beside the file before it in the table (the first ones: the
    # first pack that is not the launch's).
    last = min(1, len(packs) - 1)
    for name in table:
        if name in pack_of:
            last = max(pack_of[name], 1) if len(packs) > 1 else 0
            continue
        if not os.path.isfile(os.path.join(assets_dir, name)):
            raise SystemExit(f"page.py: the asset {name} is missing from {assets_dir}")
        pack_of[name] = last
        packs[last][1].append(name)
    return packs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emitted", required=True, help="where emcc wrote joyfulday.js and joyfulday.wasm")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--order", required=True, help="joyful_asset_order's JSON")
    parser.add_argument("--source", required=True, help="the page's own files (web/)")
    parser.add_argument("--out", required=True)
    o = parser.parse_args()

    with open(o.order) as f:
        order = json.load(f)
    if os.path.isdir(o.out):
        shutil.rmtree(o.out)
    os.makedirs(os.path.join(o.out, "packs"))
    files = {}  # every file of the build: address -> bytes

    def put(address, data):
        with open(os.path.join(o.out, address), "wb") as f:
            f.write(data)
        files[address] = len(data)
        return address

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    packs = []
    for number, (name, members) in enumerate(packs_for(order, o.assets)):
        blob, entries = bytearray(), []
        for member in members:
            data = read(os.path.join(o.assets, member))
            entries.append([member, len(blob), len(data)])
            blob += data
        address = "packs/" + hashed_name(f"{number:02d}-{name}.pack", bytes(blob))
        put(address, bytes(blob))
        packs.append({"url": address, "bytes": len(blob), "files": entries})

    code = {}
    for kind in ("js", "wasm"):
        data = read(os.path.join(o.emitted, "joyfulday." + kind))
        code[kind] = put(hashed_name("joyfulday." + kind, data), data)
    code["bytes"] = sum(files[code[kind]] for kind in ("js", "wasm"))
    host = read(os.path.join(o.source, "host.js"))
    code["host"] = put(hashed_name("host.js", host), host)

    icons = {}
    for generated, (name, size, purpose) in ICONS.items():
        path = os.path.join(o.assets, generated)
        if not os.path.isfile(path):
            raise SystemExit(f"page.py: the generator's {generated} is missing from {o.assets}")
        data = read(path)
        icons[name] = (put(hashed_name(name + ".png", data), data), size, purpose)

    manifest = {
        "name": "Saffron Joyful Day",
        "short_name": "Joyful Day",
        "description": "Dress the bride and groom and play through a joyful wedding day.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": [{"src": src, "sizes": size, "type": "image/png", "purpose": purpose}
                  for src, size, purpose in icons.values() if purpose],
    }
    put("manifest.webmanifest", (json.dumps(manifest, indent=2) + "\n").encode())

    # The version: every file so far (all named after their contents but the
    # manifest), and the page itself.
    page = read(os.path.join(o.source, "index.html")).decode()
    version = digest("\n".join(f"{a} {files[a]}" for a in sorted(files)).encode() + page.encode())
    build = {"version": version, "code": code, "packs": packs}
    build_address = put(hashed_name("build.json", json.dumps(build).encode()), json.dumps(build).encode())

    page = (page.replace("@BUILD@", build_address).replace("@HOST@", code["host"])
            .replace("@FAVICON@", icons["favicon-32"][0]).replace("@TOUCH_ICON@", icons["icon-192"][0])
            .replace("@THEME@", THEME).replace("@BACKGROUND@", BACKGROUND))
    put("index.html", page.encode())

    # The worker caches every file of the build (itself aside) under the version.
    listed = sorted(files)
    worker = read(os.path.join(o.source, "sw.js")).decode()
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace('["@FILES@"]', json.dumps(listed))
    put("sw.js", worker.encode())

    total = sum(files.values())
    print(f"page.py: {len(files)} files, {total:,} bytes, {len(packs)} packs, version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
