#!/usr/bin/env python3
"""Checks the include lines of src/ against the layers (run by ctest).

  base      includes nothing of ours but base/
  lib       base/ and lib/
  platform  base/, lib/ and platform/
  game      anything but the third-party libraries platform wraps

and no two modules of src/game include each other, directly or through
others (a module is a folder: game/util, game/script, game/state/day, ...).
The build already fails on a file that includes a layer above its own (each
layer's target sees only the include roots below it); this check also names
headers no file of their own layer includes, and is the only one of modules.
Both forms (#include "..." and <...>) count, indented or not, and a path that
climbs out of its folder ("../") is refused. Prints every offending line and
exits 1 when there is one.
"""
import os
import re
import sys

ALLOWED = {
    "base": ("base/",),
    "lib": ("base/", "lib/"),
    "platform": ("base/", "lib/", "platform/"),
}
# Only src/platform wraps these; the build keeps their include folders away
# from the other layers too, but SDL's sits in /usr/include/SDL2 beside others.
PLATFORM_ONLY = re.compile(r"\s*#\s*include\s*<(SDL|ft2build|freetype|mpg123|vorbis|zlib|X11/)")
INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
LAYERS = ("base/", "lib/", "platform/", "game/")
# Folders of src/game whose sub-folders are modules of their own.
KINDS = {"scripter", "state", "drawer", "layout", "windowstate", "windowdrawer"}


def module(path):
    """The module of a file or include path relative to src/."""
    parts = path.split("/")
    if parts[0] != "game" or len(parts) == 2:
        return parts[0] if len(parts) > 1 else "main"
    if parts[1] in KINDS and len(parts) > 3:
        return "/".join(parts[:3])
    if parts[1] == "util" and len(parts) > 3:
        return "/".join(parts[:3])  # game/util/fontutil
    return "/".join(parts[:2])


def cycles(graph):
    """Strongly connected components with more than one module."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    problems = []
    graph = {}
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            layer = rel.split("/")[0] if "/" in rel else "main"
            with open(full, encoding="utf-8") as f:
                for no, line in enumerate(f, 1):
                    where = f"src/{rel}:{no}: {line.strip()}"
                    if layer in ("base", "lib", "game") and PLATFORM_ONLY.match(line):
                        problems.append(f"{where}  (only src/platform includes this library)")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1) or m.group(2)
                    if "../" in target:
                        problems.append(f"{where}  (name the header from src/, not by climbing folders)")
                        continue
                    if m.group(2) and not target.startswith(LAYERS):
                        continue  # a system or third-party header
                    if layer in ALLOWED and not target.startswith(ALLOWED[layer]):
                        problems.append(f"{where}  (src/{layer} may include only {', '.join(ALLOWED[layer])})")
                    a, b = module(rel), module(target)
                    if a.startswith("game/") and b.startswith("game/") and a != b:
                        graph.setdefault(a, set()).add(b)
    for comp in cycles(graph):
        edges = [f"{a} -> {b}" for a in comp for b in sorted(graph.get(a, ())) if b in comp]
        problems.append("modules include each other: " + "; ".join(edges))
    for p in problems:
        print(p)
    if problems:
        return 1
    print("layers ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
