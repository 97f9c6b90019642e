#!/usr/bin/env python3
"""Assembles the page from the program emcc emitted, the generated assets and
the page's own files (web/):

    page.py --emitted DIR --assets DIR --order FILE --source web/ --po po/ --out DIR

- The game's files go into packs, one for each step of the built-in
  playthrough (joyful_asset_order says which files each step reads first):
  the launch's own files, then the title's, then each next scene's. A file
  the playthrough never reads joins the pack of the file before it in the
  asset table, which lists the files scene by scene. The page fetches the
  launch's pack before the game starts and each later one when the engine
  prepares the scene that needs it, then the rest in the background.
- A picture with words (lang/pictures.txt names them) has a version per
  language: each pack's pictures with words go into a pack of their own for
  each language beside it (the English ones and lang/CODE/ ones), so the
  page fetches only the language it shows; the service worker keeps the
  rest of the build and the packs of the languages shown.
- The page's own words (the literal texts of host.js) in every language,
  from the PO files through msgfmt, go into host.js.
- Every file but index.html, sw.js and manifest.webmanifest is named after
  its content (NAME.HASH.EXT), so a host may keep them for good; the
  version key is made from all of them.
- build.HASH.json lists the packs and every file of the build; sw.js gets
  the version and the list; index.html the build file's name.
"""

import argparse
import gettext
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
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


WORDED = "lang/pictures.txt"


def by_language(packs, assets_dir):
    """Each pack's pictures with words out of it, into one pack per language:
    [(name, files, language or None, step)]."""
    path = os.path.join(assets_dir, WORDED)
    if not os.path.isfile(path):
        raise SystemExit(f"page.py: {WORDED} is missing from {assets_dir}")
    with open(path) as f:
        worded = [line.strip() for line in f if line.strip()]
    languages = sorted(d for d in os.listdir(os.path.join(assets_dir, "lang"))
                       if os.path.isdir(os.path.join(assets_dir, "lang", d)))
    worded_set = set(worded)
    out = []
    for step, (name, files) in enumerate(packs):
        out.append((name, [f for f in files if f not in worded_set], None, step))
        mine = [f for f in files if f in worded_set]
        if not mine:
            continue
        out.append((name + "-en", mine, "en", step))
        for code in languages:
            versions = [f"lang/{code}/{f}" for f in mine]
            for v in versions:
                if not os.path.isfile(os.path.join(assets_dir, v)):
                    raise SystemExit(f"page.py: the asset {v} is missing from {assets_dir}")
            out.append((f"{name}-{code}", versions, code, step))
    return out


def translations(po_dir, host_js):
    """{code: {English: translation}} for the literal texts of host.js."""
    texts = set(json.loads('"' + t + '"') for t in re.findall(r'"((?:[^"\\]|\\.)*)"', host_js))
    out = {}
    for po in sorted(os.listdir(po_dir)):
        if not po.endswith(".po"):
            continue
        compiled = subprocess.run(["msgfmt", "--check", "-o", "-", os.path.join(po_dir, po)],
                                  check=True, capture_output=True).stdout
        catalog = gettext.GNUTranslations(io.BytesIO(compiled))
        words = {t: catalog.gettext(t) for t in sorted(texts) if t and catalog.gettext(t) != t}
        out[po[:-3]] = words
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emitted", required=True, help="where emcc wrote joyfulday.js and joyfulday.wasm")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--order", required=True, help="joyful_asset_order's JSON")
    parser.add_argument("--source", required=True, help="the page's own files (web/)")
    parser.add_argument("--po", required=True, help="the PO files of the languages (po/)")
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
    for number, (name, members, language, step) in enumerate(by_language(packs_for(order, o.assets), o.assets)):
        blob, entries = bytearray(), []
        for member in members:
            data = read(os.path.join(o.assets, member))
            entries.append([member, len(blob), len(data)])
            blob += data
        address = "packs/" + hashed_name(f"{number:02d}-{name}.pack", bytes(blob))
        put(address, bytes(blob))
        pack = {"url": address, "bytes": len(blob), "files": entries, "step": step}
        if language:
            pack["language"] = language
        packs.append(pack)

    code = {}
    for kind in ("js", "wasm"):
        data = read(os.path.join(o.emitted, "joyfulday." + kind))
        code[kind] = put(hashed_name("joyfulday." + kind, data), data)
    code["bytes"] = sum(files[code[kind]] for kind in ("js", "wasm"))
    host = read(os.path.join(o.source, "host.js")).decode()
    words = translations(o.po, host)
    placeholder = '{"@TRANSLATIONS@": {}}'
    if placeholder not in host:
        raise SystemExit("page.py: host.js has no place for the translations")
    host = host.replace(placeholder, json.dumps(words, ensure_ascii=False, sort_keys=True)).encode()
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

    # The worker caches every file of the build (itself aside) under the
    # version, the language packs only of the languages shown.
    language_packs = {}
    for pack in packs:
        if "language" in pack:
            language_packs.setdefault(pack["language"], []).append(pack["url"])
    in_language = {url for urls in language_packs.values() for url in urls}
    listed = sorted(a for a in files if a not in in_language)
    worker = read(os.path.join(o.source, "sw.js")).decode()
    worker = (worker.replace('"@VERSION@"', json.dumps(version)).replace('["@FILES@"]', json.dumps(listed))
              .replace('{"@LANGUAGE_FILES@": []}', json.dumps(language_packs, sort_keys=True)))
    put("sw.js", worker.encode())

    total = sum(files.values())
    print(f"page.py: {len(files)} files, {total:,} bytes, {len(packs)} packs, version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
