#!/usr/bin/env python3
"""The source tree's layers, lowest first, and the check that keeps them.

Every top-level folder of C++ code sits on one floor (the bridge's
transports, bridge/jni/ and bridge/web/, are part of bridge/). An include may point into its own folder or to a
folder on a lower floor; one that points sideways or up, or a pair of folders
that include each other, fails the check. The README's Layout table lists the
folders in this same order, and the check fails when it does not.

    layers.py check SOURCE_DIR    # the include graph and the README against the floors
    layers.py graph SOURCE_DIR    # every folder edge with its include count
    layers.py selftest            # the check catches an upward include and a cycle
"""

import os
import re
import sys
import tempfile

# Floors, lowest first. Folders on one floor must not include each other.
# Inside the engine, the director and the application (engine/app/) stand
# above the engine's parts, which reach the clock and the redraw mark through
# their node context, and the front ends (engine/platform/) above them all.
FLOORS = [
    ["engine"],
    ["engine/app"],
    ["engine/platform"],
    ["bridge"],
    ["app"],
    ["styling"],
    ["ceremony", "rituals"],
    ["screens"],
    ["driver"],
    ["desktop", "web", "android"],
    ["bench", "fuzz"],
]

# Code that stands apart: the asset generator is its own program and the
# tests may include anything (nothing includes them).
APART = ["assets", "tests"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".in")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def floor_of():
    return {folder: level for level, folders in enumerate(FLOORS) for folder in folders}


def folder_of(path, floors):
    """The most specific layered folder a source-relative path lies in."""
    best = None
    for folder in floors:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def source_files(root):
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top.startswith("build"):
            continue
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for directory, subdirs, files in os.walk(base):
            subdirs[:] = sorted(d for d in subdirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def include_edges(root):
    """{(from folder, to folder): [(file, included path), ...]} for includes between folders."""
    floors = floor_of()
    edges = {}
    for relative, full in source_files(root):
        source = folder_of(relative, floors)
        if source is None:
            continue
        with open(full, encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        for included in INCLUDE.findall(text):
            target = folder_of(included, floors)
            if target is None or target == source:
                continue
            edges.setdefault((source, target), []).append((relative, included))
    return edges


def layer_faults(edges):
    floors = floor_of()
    faults = []
    for (source, target), sites in sorted(edges.items()):
        if floors[target] < floors[source]:
            continue
        how = "sideways" if floors[target] == floors[source] else "up"
        for file, included in sites:
            faults.append(f"{file}: includes \"{included}\", {how} from {source}/ to {target}/")
    for (source, target) in sorted(edges):
        if source < target and (target, source) in edges:
            faults.append(f"{source}/ and {target}/ include each other")
    return faults


LAYOUT_ROW = re.compile(r"^\|\s*(.+?)\s*\|")
FOLDER = re.compile(r"`([a-z_/]+)/`")


def readme_faults(root):
    """The README's Layout table names the layered folders in floor order."""
    path = os.path.join(root, "README.md")
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().splitlines()
    try:
        start = lines.index("## Layout")
    except ValueError:
        return ["README.md has no '## Layout' section"]
    floors = {f: level for f, level in floor_of().items() if not f.startswith("engine/")}
    named = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        match = LAYOUT_ROW.match(line)
        if not match:
            continue
        named += [f for f in FOLDER.findall(match.group(1)) if f in floors]
    faults = []
    missing = [f for f in floors if f not in named]
    if missing:
        faults.append("README.md's Layout does not name " + ", ".join(f"`{f}/`" for f in missing))
    levels = [floors[f] for f in named]
    if levels != sorted(levels):
        order = " < ".join(" ".join(f + "/" for f in folders) for folders in FLOORS)
        faults.append("README.md's Layout lists the folders out of the floors' order (lowest first: " + order + ")")
    return faults


def selftest():
    """A small tree with one fault of each kind must fail; the mended tree must pass."""
    def write(root, path, text):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as handle:
            handle.write(text)

    def layout_of(folders):
        rows = "".join(f"| `{folder}/` | x |\n" for folder in folders)
        return "## Layout\n\n| folder | what |\n|---|---|\n" + rows + "\n## Next\n"

    in_order = [folder for folders in FLOORS for folder in folders if not folder.startswith("engine/")]
    layout = layout_of(in_order)
    cases = [
        ("an upward include", {"engine/core/a.h": '#include "app/b.h"\n', "app/b.h": ""},
         "up from engine/ to app/"),
        ("a sideways include", {"ceremony/c.cpp": '#include "rituals/d.h"\n', "rituals/d.h": ""},
         "sideways from ceremony/ to rituals/"),
        ("a transport reaching for the game", {"bridge/jni/e.cpp": '#include "app/f.h"\n', "app/f.h": ""},
         "up from bridge/ to app/"),
        ("the bridge reaching for a program",
         {"bridge/web/p.cpp": '#include "android/native/q.h"\n', "android/native/q.h": ""},
         "up from bridge/ to android/"),
        ("a node reaching for the director",
         {"engine/scene/n.cpp": '#include "engine/app/director.h"\n', "engine/app/director.h": ""},
         "up from engine/ to engine/app/"),
        ("two folders including each other",
         {"app/g.cpp": '#include "screens/h.h"\n', "screens/h.h": '#include "app/g.h"\n', "app/g.h": ""},
         "app/ and screens/ include each other"),
    ]
    failures = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            write(root, "README.md", layout)
            for path, text in files.items():
                write(root, path, text)
            faults = layer_faults(include_edges(root)) + readme_faults(root)
            if not any(expected in fault for fault in faults):
                print(f"selftest: {name} was not caught (faults: {faults})")
                failures += 1
    with tempfile.TemporaryDirectory() as root:
        write(root, "README.md", layout_of(in_order[1:] + in_order[:1]))
        write(root, "screens/i.cpp", '#include "app/j.h"\n#include "engine/k.h"\n')
        faults = layer_faults(include_edges(root))
        if faults:
            print(f"selftest: downward includes were refused: {faults}")
            failures += 1
        if not any("out of the floors' order" in fault for fault in readme_faults(root)):
            print("selftest: a Layout table out of order was not caught")
            failures += 1
    print("layers selftest: " + ("failed" if failures else "every fault caught"))
    return 1 if failures else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "selftest":
        return selftest()
    if len(argv) != 3 or argv[1] not in ("check", "graph"):
        sys.stderr.write(__doc__)
        return 2
    root = argv[2]
    edges = include_edges(root)
    if argv[1] == "graph":
        for (source, target), sites in sorted(edges.items()):
            print(f"{source}/ -> {target}/ ({len(sites)})")
        return 0
    faults = layer_faults(edges) + readme_faults(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layer fault(s); the floors, lowest first, are in cmake/layers.py")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
