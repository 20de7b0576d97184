#!/usr/bin/env python3
"""Checks that the sources under src/ keep to the layer order.

Fails (exit status 1, one line per fault) when
  - a file includes a header of a layer above its own,
  - two folders of src/ (at any depth) include each other, directly or
    around a longer loop,
  - a top-level folder of src/ belongs to no layer,
  - a file outside src/platform includes SDL, Box2D, curl or SQLite,
  - a file includes a header that another layer keeps internal: each
    layer's README.md lists its face under a heading "## Face", as
    backquoted paths from src/ (a header, or a folder ending in "/" for
    every header under it); the other headers of the layer are its own,
  - a layer folder has no README.md with such a list.

Usage: check_layers.py [SRC_DIR]   (default: the src/ next to tools/)
"""

import os
import re
import sys

# Bottom up; a layer may include its own headers and those of the layers
# before it. Layers whose folder does not exist yet are known all the same,
# so the first file dropped into one is checked at once.
LAYERS = [
    "platform",
    "kit",
    "native_popups",
    "services",
    "adnetworks",
    "economy",
    "play",
    "popups",
    "content",
]

# Libraries only the platform layer may see.
PLATFORM_ONLY = re.compile(r"^(SDL|SDL2/|box2d/|curl/|sqlite3\.h)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
FACE_HEADING = re.compile(r"^##\s+Face\b")
FACE_ENTRY = re.compile(r"`([^`]+(?:\.h|/))`")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def layer_of(folder):
    """The layer a folder (relative to src/, '/'-separated) belongs to, or None."""
    top = folder.split("/", 1)[0]
    return top if top in LAYERS else None


def read_face(src, layer):
    """The face entries of a layer's README.md, or None when it names none."""
    path = os.path.join(src, layer, "README.md")
    if not os.path.isfile(path):
        return None
    entries, inside, found = [], False, False
    with open(path, encoding="utf-8", errors="replace") as readme:
        for line in readme:
            if line.startswith("## "):
                inside = bool(FACE_HEADING.match(line))
                found = found or inside
                continue
            if inside:
                entries.extend(FACE_ENTRY.findall(line))
    return entries if found else None


def in_face(entries, header):
    """Whether `header` (a path from src/) is one of the face entries."""
    return any(header == entry or (entry.endswith("/") and header.startswith(entry)) for entry in entries)


def scan(src):
    """Yields (file, line number, folder of file, quoted?, include text)."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            folder = os.path.relpath(root, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield path, number, folder, match.group(1) == '"', match.group(2)


def included_folder(src, folder, target):
    """The folder of src/ a quoted include names, or None when it is outside src/."""
    if "/" not in target:
        return folder  # a sibling header
    if os.path.exists(os.path.join(src, folder, target)):
        return os.path.dirname(os.path.normpath(os.path.join(folder, target))).replace(os.sep, "/")
    return os.path.dirname(target)


def find_loop(graph):
    """A list of folders that include each other in a loop, or None."""
    state = {}  # folder -> "open" while on the walk, "done" after

    def walk(node, trail):
        state[node] = "open"
        trail.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                loop = trail[trail.index(nxt):]
                start = loop.index(min(loop))  # the same loop reads the same each run
                loop = loop[start:] + loop[:start]
                return loop + [loop[0]]
            if nxt not in state:
                loop = walk(nxt, trail)
                if loop:
                    return loop
        trail.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            loop = walk(node, [])
            if loop:
                return loop
    return None


def check(src):
    """All faults of the tree under `src`, as printable lines."""
    faults = []
    rank = {name: index for index, name in enumerate(LAYERS)}
    graph = {}
    faces = {}
    for entry in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, entry)):
            continue
        if entry not in rank:
            faults.append(f"src/{entry}: folder belongs to no layer (known: {', '.join(LAYERS)})")
            continue
        faces[entry] = read_face(src, entry)
        if faces[entry] is None:
            faults.append(f'src/{entry}: README.md names no face (a "## Face" list of the headers offered above)')

    for path, number, folder, quoted, target in scan(src):
        where = f"src/{os.path.relpath(path, src).replace(os.sep, '/')}:{number}"
        own = layer_of(folder)
        if not quoted:
            if own != "platform" and PLATFORM_ONLY.match(target):
                faults.append(f"{where}: <{target}> may be included only under src/platform")
            continue
        other = included_folder(src, folder, target)
        if other is None or layer_of(other) is None:
            continue
        if own is not None and rank[layer_of(other)] > rank[own]:
            faults.append(f'{where}: layer {own} includes "{target}" of layer {layer_of(other)} above it')
        elif own != layer_of(other) and faces.get(layer_of(other)) is not None:
            header = os.path.normpath(os.path.join(other, os.path.basename(target))).replace(os.sep, "/")
            if not in_face(faces[layer_of(other)], header):
                faults.append(f'{where}: "{target}" is internal to layer {layer_of(other)} '
                              f"(not in the face of src/{layer_of(other)}/README.md)")
        if other != folder:
            graph.setdefault(folder, set()).add(other)

    loop = find_loop(graph)
    if loop:
        faults.append("folders include each other: " + " -> ".join(f"src/{f}" for f in loop))
    return faults


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    if not os.path.isdir(src):
        print(f"check_layers: {src}: no such folder", file=sys.stderr)
        return 2
    faults = check(src)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
