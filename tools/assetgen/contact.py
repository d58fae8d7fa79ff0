#!/usr/bin/python3
"""Writes a contact sheet (first frame of every frame folder and every single
picture) to the path given (default /tmp/contact.png). Not committed.

usage: contact.py [OUT.png] [PREFIX]   PREFIX filters paths under images/"""
import os
import sys
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import px  # noqa: E402

CELL = 200


def entries(prefix):
    base = os.path.join(px.ROOT, "images")
    out = []
    for d, dirs, files in sorted(os.walk(base)):
        dirs.sort()
        pngs = sorted(f for f in files if f.endswith(".png"))
        rel = os.path.relpath(d, base)
        if not rel.startswith(prefix):
            continue
        if not pngs:
            continue
        if all("_" in f and f.rsplit("_", 1)[1][:-4].isdigit() for f in pngs):
            out.append((rel + " (%d)" % len(pngs), os.path.join(d, pngs[0])))
        else:
            for f in pngs:
                out.append((rel + "/" + f, os.path.join(d, f)))
    return out


def main():
    outp = sys.argv[1] if len(sys.argv) > 1 else "/tmp/contact.png"
    prefix = sys.argv[2] if len(sys.argv) > 2 else ""
    es = entries(prefix)
    cols = 8
    rows = (len(es) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * CELL, rows * (CELL + 14)), (90, 110, 90, 255))
    d = ImageDraw.Draw(sheet)
    for i, (label, path) in enumerate(es):
        im = Image.open(path).convert("RGBA")
        k = min(CELL / im.width, CELL / im.height)
        if k < 1:
            im = im.resize((max(1, int(im.width * k)), max(1, int(im.height * k))), Image.BOX)
        else:
            k = int(k)
            im = im.resize((im.width * k, im.height * k), Image.NEAREST)
        x, y = (i % cols) * CELL, (i // cols) * (CELL + 14)
        sheet.alpha_composite(im, (x, y))
        d.text((x + 2, y + CELL), label[-32:], fill=(255, 255, 255, 255))
    sheet.save(outp)
    print(outp, len(es), "entries")


main()
