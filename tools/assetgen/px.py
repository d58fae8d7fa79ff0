"""Small pixel-art toolkit shared by every generator: one palette, a canvas with
hard-edged shapes, automatic outlines, nearest-neighbour upscaling, a tiny
5x7 font and frame-folder writers. Everything is deterministic."""
import os
import numpy as np
from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "demo"))

# One small palette for the whole game (warm desk-and-drawer world).
PAL = {
    "ink": (43, 29, 42),        # outline plum
    "night": (24, 18, 32),
    "dusk": (46, 36, 58),
    "plum": (74, 52, 84),
    "mauve": (122, 92, 128),
    "lilac": (176, 150, 184),
    "mist": (224, 218, 230),
    "white": (255, 252, 244),
    "wood0": (74, 44, 34),
    "wood1": (112, 68, 46),
    "wood2": (156, 98, 62),
    "wood3": (200, 142, 90),
    "wood4": (232, 190, 130),
    "paper": (244, 230, 200),
    "cream": (255, 246, 222),
    "skin0": (194, 125, 102),
    "skin1": (228, 165, 135),
    "skin2": (246, 205, 176),
    "skin3": (255, 228, 206),
    "hair0": (70, 36, 40),      # Yorie's hair
    "hair1": (110, 56, 52),
    "hair2": (150, 84, 68),
    "red0": (140, 40, 56),
    "red1": (200, 70, 80),
    "red2": (236, 128, 128),
    "pink": (248, 186, 190),
    "gold0": (176, 112, 40),
    "gold1": (232, 184, 74),
    "gold2": (248, 222, 138),
    "green0": (52, 90, 64),
    "green1": (96, 144, 92),
    "green2": (160, 200, 132),
    "blue0": (40, 60, 110),
    "blue1": (82, 120, 184),
    "blue2": (144, 180, 220),
    "blue3": (200, 224, 244),
    "teal": (70, 150, 150),
    "grey0": (60, 56, 68),
    "grey1": (100, 94, 110),
    "grey2": (150, 144, 160),
    "grey3": (200, 196, 206),
    "black": (10, 8, 14),
}


def C(name, a=255):
    if isinstance(name, tuple):
        return name if len(name) == 4 else name + (a,)
    return PAL[name] + (a,)


class Canvas:
    """An RGBA image with hard-edged drawing in palette colours."""

    def __init__(self, w, h, bg=None):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), C(bg) if bg else (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def _d(self, *cols):
        """The drawer to use: translucent colours are composited, not copied."""
        if any(c is not None and C(c)[3] < 255 for c in cols):
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            self._pending = layer
            return ImageDraw.Draw(layer)
        self._pending = None
        return self.d

    def _flush(self):
        if getattr(self, "_pending", None) is not None:
            self.img.alpha_composite(self._pending)
            self._pending = None

    def rect(self, x0, y0, x1, y1, fill=None, line=None, width=1):
        self._d(fill, line).rectangle([x0, y0, x1, y1], fill=C(fill) if fill else None,
                                      outline=C(line) if line else None, width=width)
        self._flush()

    def ell(self, x0, y0, x1, y1, fill=None, line=None, width=1):
        self._d(fill, line).ellipse([x0, y0, x1, y1], fill=C(fill) if fill else None,
                                    outline=C(line) if line else None, width=width)
        self._flush()

    def circ(self, cx, cy, r, fill=None, line=None, width=1):
        self.ell(cx - r, cy - r, cx + r, cy + r, fill, line, width)

    def poly(self, pts, fill=None, line=None):
        self._d(fill, line).polygon(pts, fill=C(fill) if fill else None, outline=C(line) if line else None)
        self._flush()

    def line(self, pts, col, width=1):
        self._d(col).line(pts, fill=C(col), width=width)
        self._flush()

    def px(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.img.putpixel((int(x), int(y)), C(col))

    def rrect(self, x0, y0, x1, y1, r, fill=None, line=None, width=1):
        self._d(fill, line).rounded_rectangle([x0, y0, x1, y1], r, fill=C(fill) if fill else None,
                                              outline=C(line) if line else None, width=width)
        self._flush()

    def arc(self, box, a0, a1, col, width=1):
        self._d(col).arc(box, a0, a1, fill=C(col), width=width)
        self._flush()

    def paste(self, other, x, y):
        src = other.img if isinstance(other, Canvas) else other
        self.img.alpha_composite(src, (int(x), int(y)))

    def text(self, x, y, s, col, scale=1, shadow=None):
        draw_text(self, x, y, s, col, scale, shadow)

    def copy(self):
        c = Canvas(self.w, self.h)
        c.img = self.img.copy()
        c.d = ImageDraw.Draw(c.img)
        return c


def outline(img, col="ink", alpha_min=1):
    """Adds a 1-pixel outline around the opaque pixels of img (4-neighbours)."""
    if isinstance(img, Canvas):
        img = img.img
    a = np.array(img)
    op = a[:, :, 3] >= alpha_min
    n = np.zeros_like(op)
    n[1:, :] |= op[:-1, :]
    n[:-1, :] |= op[1:, :]
    n[:, 1:] |= op[:, :-1]
    n[:, :-1] |= op[:, 1:]
    edge = n & ~op
    a[edge] = C(col)
    return Image.fromarray(a)


def up(img, k):
    if isinstance(img, Canvas):
        img = img.img
    if k == 1:
        return img.copy()
    return img.resize((img.width * k, img.height * k), Image.NEAREST)


def dither_grad(c, x0, y0, x1, y1, cols, vertical=True):
    """Ordered-dither gradient between palette colours."""
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    n = len(cols) - 1
    span = (y1 - y0) if vertical else (x1 - x0)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            t = ((y - y0) if vertical else (x - x0)) / max(1, span) * n
            i = int(t)
            f = t - i
            th = (bayer[y % 4][x % 4] + 0.5) / 16
            k = min(n, i + (1 if f > th else 0))
            c.px(x, y, cols[k])


def save(img, rel):
    if isinstance(img, Canvas):
        img = img.img
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def save_frames(frames, folder, prefix, start=0):
    for i, f in enumerate(frames):
        save(f, "%s/%s_%04d.png" % (folder, prefix, start + i))


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def rng(seed):
    return np.random.RandomState(seed)


# A hand-made 5x7 font (capitals, digits, a few signs) for art texts.
_FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "00000", "00100"],
    ",": ["00000", "00000", "00000", "00000", "00000", "00100", "01000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    "&": ["01100", "10010", "10100", "01000", "10101", "10010", "01101"],
    " ": ["00000"] * 7,
    "~": ["00000", "00000", "01000", "10101", "00010", "00000", "00000"],
}


def text_width(s, scale=1):
    return (len(s) * 6 - 1) * scale


def draw_text(c, x, y, s, col, scale=1, shadow=None):
    for i, ch in enumerate(s.upper()):
        g = _FONT.get(ch, _FONT["?"])
        for r, row in enumerate(g):
            for k, bit in enumerate(row):
                if bit == "1":
                    X = x + (i * 6 + k) * scale
                    Y = y + r * scale
                    if shadow:
                        c.rect(X + scale, Y + scale, X + 2 * scale - 1, Y + 2 * scale - 1, fill=shadow)
                    c.rect(X, Y, X + scale - 1, Y + scale - 1, fill=col)


# The game's own 12 px bitmap font (xfonts-efont-unicode), for art texts in
# Japanese and Chinese, which the 5x7 font above cannot write.
FONT12 = "/usr/share/fonts/X11/misc/b12.pcf.gz"


def _font12():
    from PIL import ImageFont
    return ImageFont.truetype(FONT12, 12)


def font_width(s, scale=1):
    """Advance of s in the 12 px font (6 px a half-width, 12 a full-width glyph)."""
    return _font12().getbbox(s)[2] * scale


def font_text(c, x, y, s, col, scale=1, shadow=None):
    """Text in the 12 px font, hard-edged, magnified by a whole number; a
    shadow is the same text one magnified pixel down and right."""
    ft = _font12()
    m = Image.new("L", (ft.getbbox(s)[2] + 1, 14), 0)
    ImageDraw.Draw(m).text((0, 0), s, font=ft, fill=255)
    m = m.point(lambda v: 255 if v > 127 else 0)
    m = m.resize((m.width * scale, m.height * scale), Image.NEAREST)
    for dx, col_ in ([(scale, shadow)] if shadow else []) + [(0, col)]:
        layer = Image.new("RGBA", m.size, C(col_))
        c.img.paste(layer, (int(x) + dx, int(y) + dx), m)
    return m.width


def content(lang, name):
    """Rows of a catalogue of the written content (scripts/prod/<lang>/<name>),
    so that words in pictures are the words the game shows."""
    import csv
    with open(os.path.join(ROOT, "scripts", "prod", lang, name), encoding="utf-8", newline="") as fh:
        return [r for r in csv.reader(fh) if r and not r[0].startswith("#")]


LANGS = ["en", "ja", "zh-cn", "zh-tw"]
