#!/usr/bin/python3
"""Regenerates the game's art, music and sounds into assets/demo.

usage: /usr/bin/python3 tools/assetgen/gen.py [group ...]
groups: ui room chars cakes front audio music (default: all)"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import px  # noqa: E402

GROUPS = ["ui", "room", "chars", "cakes", "front", "audio", "music"]


def main(argv):
    groups = argv or GROUPS
    for g in groups:
        if g not in GROUPS:
            sys.exit("unknown group: %s" % g)
    if not argv:
        # a full run owns these folders: start from scratch so nothing stale stays
        for d in ["images", "fx", "musics"]:
            shutil.rmtree(os.path.join(px.ROOT, d), ignore_errors=True)
    for g in groups:
        mod = __import__(g)
        print("generating", g, flush=True)
        mod.generate()


if __name__ == "__main__":
    main(sys.argv[1:])
