#!/usr/bin/env python3
"""Synthetic asset trees FACTOR times the demo, for measuring what grows with content.

    python3 tools/scalegen/scalegen.py FACTOR OUT [--from assets/demo]

OUT gets a tree laid out like assets/demo (the game reads it with DEBUG and
ASSETS=OUT, yorie-lint with --assets OUT). In each of the four languages:

- day 1 is FACTOR times as long: every line of dialogue is said FACTOR times;
- FACTOR days, nights and prologues: day2.csv ... dayN.csv are copies of
  day 1 as shipped, and so are the nights and the prologue;
- the speakers and replies catalogues have FACTOR times as many rows.

Scripts and catalogues are written; pictures, music and sounds are links to
the source tree. Nothing generated is committed: bench/scale.py makes the
trees it measures in a temporary folder.
"""
import argparse
import csv
import io
import os
import shutil
import sys

LANGS = ["en", "ja", "zh-cn", "zh-tw"]


def records(text):
    """The file's records as raw text (a quoted field may span lines)."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        rec = lines[i]
        while rec.count('"') % 2 and i + 1 < len(lines):
            i += 1
            rec += "\n" + lines[i]
        i += 1
        yield rec


def first_field(rec):
    if rec.startswith("#") or not rec.strip():
        return None
    return next(csv.reader(io.StringIO(rec)), [""])[0].strip() or None


def lengthen(text, speakers, factor):
    out = []
    for rec in records(text):
        out.append(rec)
        if first_field(rec) in speakers:
            out.extend([rec] * (factor - 1))
    return "\n".join(out)


def grow_catalogue(path, factor, row):
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if l.strip()]
    body = [l for l in lines[1:] if not l.startswith("#")]
    extra = [row(i) for i in range(len(body) * (factor - 1))]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + extra) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("factor", type=int)
    ap.add_argument("out")
    ap.add_argument("--from", dest="src", default=os.path.join(os.path.dirname(__file__), "../../assets/demo"))
    a = ap.parse_args()
    if a.factor < 1:
        sys.exit("scalegen: FACTOR is 1 or more")
    src = os.path.abspath(a.src)
    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    os.makedirs(a.out)
    for name in os.listdir(src):
        if name in ("scripts", "data"):
            shutil.copytree(os.path.join(src, name), os.path.join(a.out, name))
        else:
            os.symlink(os.path.join(src, name), os.path.join(a.out, name))
    for lang in LANGS:
        folder = os.path.join(a.out, "scripts", "prod", lang)
        if not os.path.isdir(folder):
            continue
        with open(os.path.join(folder, "speakers.csv"), encoding="utf-8") as f:
            speakers = {r[0] for r in csv.reader(f) if r and r[0] != "id"}
        day1 = os.path.join(folder, "day1.csv")
        shipped_day = open(day1, encoding="utf-8").read()
        for n in range(2, a.factor + 1):
            shutil.copy(day1, os.path.join(folder, f"day{n}.csv"))
            shutil.copy(os.path.join(folder, "night1.csv"), os.path.join(folder, f"night{n}.csv"))
            shutil.copy(os.path.join(folder, "basic", "prologue.csv"), os.path.join(folder, "basic", f"prologue{n}.csv"))
        with open(day1, "w", encoding="utf-8") as f:
            f.write(lengthen(shipped_day, speakers, a.factor))
        grow_catalogue(os.path.join(folder, "speakers.csv"), a.factor, lambda i: f"gen{i},G{i},200,200,200")
        grow_catalogue(os.path.join(folder, "candidates.csv"), a.factor, lambda i: f"gen{i},G{i}")


if __name__ == "__main__":
    main()
