#!/usr/bin/python3
"""Composes one frame of a cake for given actions, as the game would (not
part of the build). usage: cakeview.py CAKE OUT.png FRAME action..."""
import json
import os
import sys
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import px  # noqa: E402


def compose(cake, actions, frame=0):
    base = os.path.join(px.ROOT, "images/cakes", cake)
    cfg = json.load(open(os.path.join(base, "config.json")))
    cur = {}
    for a in cfg["Actions"]:
        if a["ID"] in actions:
            cur.update(a["Variants"])
    items = []
    for i, layer in enumerate(cfg["Layers"]):
        vid = cur.get(layer["ID"])
        for v in layer["Variants"]:
            if v["ID"] == vid:
                d = os.path.join(base, layer["ID"], vid)
                fs = sorted(f for f in os.listdir(d) if f.endswith(".png"))
                items.append((v.get("Order", 0), i, os.path.join(d, fs[min(frame, len(fs) - 1)])))
    items.sort()
    out = None
    for _, _, p in items:
        im = Image.open(p).convert("RGBA")
        if out is None:
            out = Image.new("RGBA", im.size, (0, 0, 0, 255))
        out.alpha_composite(im)
    return out


if __name__ == "__main__":
    img = compose(sys.argv[1], sys.argv[4:], int(sys.argv[3]))
    img.resize((img.width * 3, img.height * 3), Image.NEAREST).save(sys.argv[2])
