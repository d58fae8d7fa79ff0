#!/usr/bin/python3
"""Checks the generated asset tree the way the game reads it: frame folders
(file names "<prefix>_<number>.png", at least one frame), the sizes the
drawers scale, counts.csv of character expressions, cake configs and every
action they must offer, the fixed paths the game opens, music and effect
files, and the size budget of the whole tree.

usage: check.py [ASSET_ROOT]; exit 0 when clean, 1 with one line per fault.
Needs nothing but the Python standard library."""
import csv
import json
import os
import struct
import sys

BUDGET = 40 * 1024 * 1024

CAKE_ACTIONS = {
    "desk-down": ["default", "idle", "study", "patapata", "nearhand", "tonton", "steam_1", "steam_2"],
    "desk-up": ["default", "exp_normal-vocal", "exp_serious", "exp_serious-vocal", "exp_angry", "exp_angry-vocal",
                "exp_bored", "exp_bored-vocal", "gameover"],
    "open": ["default", "exp-smile-shut", "exp-serious-shut", "exp-smile-vocal", "exp-serious-vocal", "pose-pick",
             "pose-pinch-moko", "pose-covermouth", "pose-wipehands", "int-lick", "int-squeeze", "int-eat"],
    "prologue": ["default", "wake-up", "sleep", "question", "exclamation", "look-around", "nod", "worry", "meta_hand"],
    "title": ["default", "study", "shut-normal", "shut-smile", "sigh"],
}
CAKE_SIZE = {"open": (320, 240), "desk-up": (320, 240)}

LANGS = ("en", "ja", "zh-cn", "zh-tw")

# folder -> (minimum frames, exact frames or None, size or None)
FOLDERS = {
    "images/ui/cursor/normal": (10, 10, (16, 16)),
    "images/ui/cursor/mousedown": (2, 2, (16, 16)),
    "images/ui/cursor/mouseup": (4, 4, (16, 16)),
    "images/ui/indicator": (1, None, None),
    "images/effects/candidate/gray": (5, None, (150, 50)),
    "images/effects/candidate/black": (5, None, (120, 60)),
    "images/effects/preface": (1, None, (960, 540)),
    "images/room/footer/normal": (1, None, (960, 540)),
    "images/room/footer/opened": (1, None, (960, 540)),
    "images/room/display/playing": (1, None, None),
    "images/room/shift": (4, 4, None),
    "images/night/death/bg": (1, None, (320, 180)),
    "images/night/death/mask": (2, None, (320, 180)),
    "images/title/gamelogo": (1, None, (460, 160)),
    "images/demoend/thankyou": (1, None, None),
    "images/exhibitionend/endcard/en": (1, None, None),
    "images/exhibitionend/endcard/ja": (1, None, None),
    "images/exhibitionend/endcard/zh-cn": (1, None, None),
    "images/exhibitionend/endcard/zh-tw": (1, None, None),
}
for name in ("1", "2", "3-1", "3-2", "4", "5", "6", "7"):
    FOLDERS["images/intro/" + name] = (1, None, (320, 180))
for name in ("backlog", "skip", "x", "left", "right"):
    FOLDERS["images/ui/day/%s_hover" % name] = (1, None, None)

FILES = {
    "images/ui/menu/background.png": (360, 480),
    "images/ui/confirm.png": (560, 200),
    "images/ui/popup.png": (440, 300),
    "images/ui/result.png": (560, 100),
    "images/ui/backlog_bg.png": (725, 540),
    "images/ui/discarded.png": None,
    "images/ui/skip_icon_normal.png": (14, 14),
    "images/ui/skip_icon_highlighted.png": (14, 14),
    "images/ui/skip_icon_invalid.png": (14, 14),
    "images/room/header.png": (960, 60),
    "images/room/background.png": (960, 540),
    "images/room/bubbles/normal.png": None,
    "images/room/display/error_normal.png": None,
    "images/room/display/error_highlighted.png": None,
    "images/night/death/quote.png": None,
    "images/title/brenmoor.png": None,
    "images/title/quillton.png": None,
}
for lang in LANGS[1:]:
    FILES["images/ui/%s/discarded.png" % lang] = None
for k in range(1, 7):
    FILES["images/ui/menu/active/page_%d.png" % k] = (360, 480)
    FILES["images/ui/menu/hover/page_%d.png" % k] = (360, 480)
for k in range(1, 6):
    FILES["images/ui/menu/hover/slot_%d.png" % k] = (360, 480)
for name in ("backlog", "skip", "x", "left", "right"):
    FILES["images/ui/day/%s.png" % name] = None

FX = ["fx/ui_hover.ogg", "fx/ui_submit.ogg", "fx/yorie_voice.ogg", "fx/survivor_voice.ogg", "fx/squeeze.ogg"] + \
     ["fx/swallow/swallow_%d.ogg" % d for d in range(1, 8)]
MUSIC_DIRS = {"preface", "title", "intro", "prologue", "day", "night"}


class Checker:
    def __init__(self, root):
        self.root = root
        self.faults = []

    def fail(self, msg):
        self.faults.append(msg)

    def p(self, rel):
        return os.path.join(self.root, rel)

    def png_size(self, rel):
        with open(self.p(rel), "rb") as fh:
            head = fh.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            self.fail("%s: not a PNG" % rel)
            return None
        return struct.unpack(">II", head[16:24])

    def frames(self, rel):
        """The frame files of a folder as the game lists them, with parse checks."""
        d = self.p(rel)
        if not os.path.isdir(d):
            self.fail("%s: no such frame folder" % rel)
            return []
        names = sorted(n for n in os.listdir(d) if n.endswith(".png"))
        if not names:
            self.fail("%s: directory or file not found" % rel)
        for n in names:
            num = n.rsplit("_", 1)[-1][:-4] if "_" in n else ""
            if not num.isdigit():
                self.fail("%s/%s: frame number does not parse" % (rel, n))
        return names

    def folder(self, rel, mn=1, exact=None, size=None):
        names = self.frames(rel)
        if names and len(names) < mn:
            self.fail("%s: %d frames, want at least %d" % (rel, len(names), mn))
        if names and exact is not None and len(names) != exact:
            self.fail("%s: %d frames, want %d" % (rel, len(names), exact))
        sizes = {self.png_size(rel + "/" + n) for n in names}
        if len(sizes) > 1:
            self.fail("%s: frames differ in size: %s" % (rel, sorted(s for s in sizes if s)))
        if size and names and sizes != {size}:
            self.fail("%s: size %s, want %s" % (rel, sorted(s for s in sizes if s), size))
        return names

    def file(self, rel, size=None):
        if not os.path.isfile(self.p(rel)):
            self.fail("%s: missing" % rel)
            return
        s = self.png_size(rel)
        if size and s != size:
            self.fail("%s: size %s, want %s" % (rel, s, size))

    def layout(self):
        lay = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout.json")))
        for who, (l, t, r, b) in lay["faces"].items():
            if l < 0:
                continue
            for v in ("normal", "selected"):
                self.file("images/room/sd/%s_%s.png" % (who, v), (r - l, b - t))
        for item, (l, t, r, b) in lay["items"].items():
            for v in ("normal", "selected"):
                self.file("images/room/items/%s_%s.png" % (item, v), (r - l, b - t))
        l, t, r, b = lay["items"]["ipod"]
        self.folder("images/room/display/playing", 1, None, (r - l, b - t))
        return lay

    def characters(self):
        base = "images/characters"
        for who in sorted(os.listdir(self.p(base))):
            cdir = base + "/" + who
            self.folder(cdir + "/full", 1, None, (400, 360))
            self.file(cdir + "/line.png", (400, 360))
            for expr in sorted(os.listdir(self.p(cdir))):
                edir = cdir + "/" + expr
                if not os.path.isdir(self.p(edir)) or expr == "full" or expr.endswith(("-mouth", "-insane")):
                    continue
                try:
                    rec = next(csv.reader(open(self.p(edir + "/counts.csv"))))
                    one, opn, _ = (int(x) for x in rec[:3])
                except (OSError, StopIteration, ValueError) as e:
                    self.fail("%s/counts.csv: %s" % (edir, e or "empty"))
                    continue
                for sub in (edir, edir + "-insane"):
                    if sub != edir and not os.path.isdir(self.p(sub)):
                        continue
                    names = self.folder(sub, 1, None, (400, 360))
                    if names and one + opn >= len(names):
                        self.fail("%s: counts %d,%d leave no blink frame in %d files" % (sub, one, opn, len(names)))
                if os.path.isdir(self.p(edir + "-mouth")):
                    self.folder(edir + "-mouth", 1, None, (400, 360))

    def cakes(self):
        for cake, actions in CAKE_ACTIONS.items():
            base = "images/cakes/" + cake
            try:
                cfg = json.load(open(self.p(base + "/config.json")))
            except (OSError, ValueError) as e:
                self.fail("%s/config.json: %s" % (base, e))
                continue
            layers = {l["ID"]: {v["ID"] for v in l["Variants"]} for l in cfg["Layers"]}
            ids = [a["ID"] for a in cfg["Actions"]]
            for want in actions:
                if want not in ids:
                    self.fail("%s: no action %s" % (cake, want))
            for a in cfg["Actions"]:
                for layer, vid in a["Variants"].items():
                    if layer not in layers:
                        continue  # harmless: selects nothing
                    if vid not in layers[layer]:
                        self.fail("%s: action %s selects unknown variant %s of layer %s" % (cake, a["ID"], vid, layer))
                        continue
                    self.folder("%s/%s/%s" % (base, layer, vid), 1, None, CAKE_SIZE.get(cake, (320, 180)))

    def audio(self):
        for f in FX:
            if not os.path.isfile(self.p(f)):
                self.fail("%s: missing" % f)
            elif open(self.p(f), "rb").read(4) != b"OggS":
                self.fail("%s: not an Ogg file" % f)
        rows = list(csv.reader(open(self.p("data/musics.csv"), encoding="utf-8")))[1:]
        keys = set()
        for row in rows:
            if len(row) < 5:
                self.fail("data/musics.csv: short row %s" % row)
                continue
            d, i, _, b, e = row[:5]
            keys.add((d, i))
            if d not in MUSIC_DIRS:
                self.fail("data/musics.csv: unknown directory %s" % d)
            if not os.path.isfile(self.p("musics/%s/%s.mp3" % (d, i))):
                self.fail("musics/%s/%s.mp3: missing" % (d, i))
            if float(e) > 0 and not 0 <= float(b) < float(e):
                self.fail("data/musics.csv: %s.%s loop %s-%s" % (d, i, b, e))
        for d in sorted(os.listdir(self.p("musics"))):
            for f in sorted(os.listdir(self.p("musics/" + d))):
                if f.endswith(".mp3") and (d, f[:-4]) not in keys:
                    self.fail("musics/%s/%s: no row in data/musics.csv" % (d, f))
        if ("night", "dead") not in keys:
            self.fail("data/musics.csv: no night.dead")
        if len(rows) != 10:
            self.fail("data/musics.csv: %d tracks, want 10" % len(rows))

    def manifest(self):
        """Every path the content manifest names (frame folders or files) exists."""
        mpath = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.json")
        if not os.path.exists(mpath):
            return
        m = json.load(open(mpath))
        for who, exprs in m.get("characters", {}).items():
            if isinstance(exprs, list):
                for e in exprs:
                    if not os.path.isdir(self.p("images/characters/%s/%s" % (who, e))):
                        self.fail("images/characters/%s/%s: missing (manifest)" % (who, e))
        for cut in m.get("cutins", {}):
            if cut != "about":
                self.folder("images/cutins/" + cut, 1, None, (260, 260))
        for face in m.get("faces", {}).get("ids", []):
            self.folder("images/faces/" + face, 3, None, (84, 44))
        for key in m.get("music", {}):
            if key != "about" and not os.path.isfile(self.p("musics/%s.mp3" % key.replace(".", "/", 1))):
                self.fail("musics/%s.mp3: missing (manifest)" % key.replace(".", "/", 1))

    def size(self):
        total = 0
        for d, _, files in os.walk(self.root):
            total += sum(os.path.getsize(os.path.join(d, f)) for f in files)
        if total > BUDGET:
            self.fail("the tree is %.1f MB, over the %d MB budget" % (total / 2 ** 20, BUDGET // 2 ** 20))
        return total

    SINGLES = {"images/ui", "images/ui/day", "images/ui/menu", "images/ui/menu/active", "images/ui/menu/hover",
               "images/room", "images/room/display", "images/room/bubbles", "images/room/items", "images/room/sd",
               "images/title", "images/night/death"}

    def all_folders(self):
        """Every other folder holding PNG files parses as a frame folder."""
        for d, _, files in os.walk(self.p("images")):
            rel = os.path.relpath(d, self.root)
            if not any(f.endswith(".png") for f in files) or rel in self.SINGLES:
                continue
            parent, leaf = os.path.split(rel)
            if parent in self.SINGLES and leaf in LANGS:
                continue  # a language's own versions of single pictures with words
            if rel.startswith("images/characters/") and rel.count("/") == 2:
                continue  # line.png beside the expression folders
            self.frames(rel)

    def run(self):
        for rel, (mn, exact, size) in FOLDERS.items():
            self.folder(rel, mn, exact, size)
        for rel, size in FILES.items():
            self.file(rel, size)
        self.layout()
        self.characters()
        self.cakes()
        self.audio()
        self.manifest()
        self.all_folders()
        return self.size()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets", "demo")
    c = Checker(root)
    total = c.run()
    for f in c.faults:
        print(f)
    print("%d faults, tree %.1f MB" % (len(c.faults), total / 2 ** 20))
    return 1 if c.faults else 0


if __name__ == "__main__":
    sys.exit(main())
