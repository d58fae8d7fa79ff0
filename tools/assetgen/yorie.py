"""Yorie, the giant heroine: long black hair with a yellow hairclip, a navy
school cardigan, big expressive eyes. Parametric head and arms at any size,
drawn in separate parts (base, eyes, mouth) so that cakes can layer them."""
import math
from px import Canvas, C

HAIR = ("black", "night", "dusk", "plum")
SKIN = ("skin0", "skin1", "skin2", "skin3")
IRIS = ("hair0", "hair1", "hair2")
CARDI = ("blue0", "blue1")


def back_hair(c, cx, cy, r, length=2.2):
    """Long hair behind the head and shoulders."""
    c.poly([(cx - r * 1.15, cy - r * 0.3), (cx - r * 1.35, cy + r * length),
            (cx + r * 1.35, cy + r * length), (cx + r * 1.15, cy - r * 0.3)], fill=HAIR[1], line="ink")
    c.ell(cx - r * 1.18, cy - r * 1.15, cx + r * 1.18, cy + r * 0.9, fill=HAIR[1], line="ink")
    for k in (-0.7, 0.0, 0.7):
        c.line([(cx + k * r * 1.2, cy + r * 0.6), (cx + k * r * 1.3, cy + r * length - 2)], HAIR[0], max(1, int(r / 20)))


def face_base(c, cx, cy, r, blush=True):
    c.ell(cx - r, cy - r * 0.92, cx + r, cy + r * 0.98, fill=SKIN[2], line="ink")
    c.ell(cx - r * 0.88, cy - r * 0.6, cx - r * 0.6, cy - r * 0.2, fill=SKIN[3])
    if blush:
        for sx in (-1, 1):
            ex = cx + sx * r * 0.56
            c.ell(ex - r * 0.16, cy + r * 0.42, ex + r * 0.16, cy + r * 0.54, fill=(248, 160, 166, 200))


def fringe(c, cx, cy, r):
    top = cy - r * 0.95
    pts = [(cx - r * 1.04, cy + r * 0.3), (cx - r * 1.0, top + r * 0.1), (cx, top - r * 0.12),
           (cx + r * 1.0, top + r * 0.1), (cx + r * 1.04, cy + r * 0.3), (cx + r * 0.86, cy - r * 0.3),
           (cx + r * 0.62, cy - r * 0.22), (cx + r * 0.42, cy - r * 0.42), (cx + r * 0.16, cy - r * 0.26),
           (cx - r * 0.1, cy - r * 0.44), (cx - r * 0.36, cy - r * 0.24), (cx - r * 0.62, cy - r * 0.4),
           (cx - r * 0.86, cy - r * 0.22)]
    c.poly(pts, fill=HAIR[1])
    c.line(pts[4:] + pts[:1], "ink", max(1, int(r / 22)))
    c.arc((cx - r * 0.7, top + r * 0.06, cx + r * 0.2, top + r * 0.56), 200, 300, HAIR[3], max(1, int(r / 14)))
    # the yellow hairclip
    hx, hy = cx - r * 0.62, cy - r * 0.62
    c.poly([(hx - r * 0.2, hy - r * 0.05), (hx + r * 0.14, hy - r * 0.17), (hx + r * 0.18, hy - r * 0.07),
            (hx - r * 0.16, hy + r * 0.05)], fill="gold1", line="ink")


def head_base(c, cx, cy, r, blush=True):
    face_base(c, cx, cy, r, blush)
    fringe(c, cx, cy, r)


def eyes(c, cx, cy, r, state="open", look=(0, 0), brows=None):
    """Eyes and brows. states: open, half, closed, happy, wide, serious, angry, down, none."""
    if state == "none":
        return
    ey = cy + r * 0.16
    ew, eh = r * 0.2, r * 0.27
    lw = max(1, int(r / 16))
    brows = brows or {"serious": "serious", "angry": "angry", "wide": "up"}.get(state, "soft")
    for sx in (-1, 1):
        ex = cx + sx * r * 0.42
        if state == "closed":
            c.arc((ex - ew * 1.2, ey - eh * 0.7, ex + ew * 1.2, ey + eh * 0.5), 15, 165, "ink", lw + 1)
            for k in (-1, 0, 1):
                c.line([(ex + k * ew * 0.8, ey + eh * 0.45), (ex + k * ew * 0.9, ey + eh * 0.7)], "ink", lw)
        elif state == "happy":
            c.arc((ex - ew * 1.2, ey - eh * 0.4, ex + ew * 1.2, ey + eh * 0.9), 195, 345, "ink", lw + 1)
        else:
            top = {"half": 0.0, "down": -0.2, "serious": -0.55, "angry": -0.5}.get(state, -1.0)
            k = 1.2 if state == "wide" else 1.0
            ix = ex + look[0] * ew * 0.35
            iy = ey + look[1] * eh * 0.25 + (eh * 0.3 if state == "down" else 0)
            c.ell(ex - ew * k, ey - eh * k, ex + ew * k, ey + eh * k, fill="white", line="ink")
            ir = ew * (0.62 if state == "wide" else 0.85)
            c.ell(ix - ir, iy - eh * 0.8 * (0.75 if state == "wide" else 1), ix + ir, iy + eh * 0.85, fill=IRIS[1])
            c.ell(ix - ir * 0.6, iy, ix + ir * 0.6, iy + eh * 0.8, fill=IRIS[2])
            c.ell(ix - ir * 0.4, iy - eh * 0.35, ix + ir * 0.4, iy + eh * 0.25, fill=IRIS[0])
            c.circ(ix - ir * 0.4, iy - eh * 0.4, max(1, ir * 0.32), fill="white")
            c.circ(ix + ir * 0.35, iy + eh * 0.4, max(1, ir * 0.16), fill="white")
            # the upper lid (lashes) and its slant
            ly = ey + eh * top * k
            if state in ("serious", "angry"):
                inner = ly + eh * (0.35 if state == "angry" else 0.1)
                pts = [(ex - sx * ew * 1.3, ly - eh * 0.1), (ex + sx * ew * 1.3, inner)]
                # skin above the lid
                c.poly([(ex - ew * 1.4, ey - eh * 1.4), (ex + ew * 1.4, ey - eh * 1.4)] + pts[::sx], fill=SKIN[2])
                c.line(pts, "ink", lw + 1)
            elif state in ("half", "down"):
                c.rect(ex - ew * 1.2, ey - eh * 1.25, ex + ew * 1.2, ly, fill=SKIN[2])
                c.line([(ex - ew * 1.25, ly), (ex + ew * 1.25, ly)], "ink", lw + 1)
            else:
                c.arc((ex - ew * k, ey - eh * k, ex + ew * k, ey + eh * k), 180, 360, "ink", lw + 1)
            c.line([(ex + sx * ew * 1.0, ly if state not in ("open", "wide") else ey - eh * 0.3),
                    (ex + sx * ew * 1.35, (ly if state not in ("open", "wide") else ey - eh * 0.3) - eh * 0.2)], "ink", lw)
    if brows == "none":
        return
    # brows
    by = cy - r * 0.3
    for sx in (-1, 1):
        x0, x1 = cx + sx * r * 0.22, cx + sx * r * 0.62
        if brows == "angry":
            c.line([(x0, by + r * 0.1), (x1, by - r * 0.08)], "ink", lw + 1)
        elif brows == "serious":
            c.line([(x0, by + r * 0.03), (x1, by - r * 0.03)], "ink", lw + 1)
        elif brows == "worry":
            c.line([(x0, by - r * 0.08), (x1, by + r * 0.04)], "ink", lw)
        elif brows == "up":
            c.arc((min(x0, x1), by - r * 0.24, max(x0, x1), by), 200, 340, "ink", lw)
        else:
            c.arc((min(x0, x1), by - r * 0.1, max(x0, x1), by + r * 0.06), 200, 340, "ink", lw)


def mouth(c, cx, cy, r, state="shut"):
    """shut, smile, serious, angry, bored, o, talk1, talk2, grin, chew1, chew2, lick, none."""
    if state == "none":
        return
    my = cy + r * 0.62
    lw = max(1, int(r / 16))
    if state == "shut":
        c.arc((cx - r * 0.12, my - r * 0.1, cx + r * 0.12, my + r * 0.04), 30, 150, "ink", lw)
    elif state == "smile":
        c.arc((cx - r * 0.2, my - r * 0.16, cx + r * 0.2, my + r * 0.08), 20, 160, "ink", lw + 1)
    elif state == "serious":
        c.line([(cx - r * 0.12, my), (cx + r * 0.12, my)], "ink", lw)
    elif state == "bored":
        c.line([(cx - r * 0.08, my + r * 0.02), (cx + r * 0.1, my - r * 0.01)], "ink", lw)
    elif state == "angry":
        c.arc((cx - r * 0.13, my - r * 0.02, cx + r * 0.13, my + r * 0.14), 200, 340, "ink", lw + 1)
        c.ell(cx + r * 0.45, cy + r * 0.3, cx + r * 0.85, cy + r * 0.7, fill=SKIN[3])  # puffed cheek
    elif state in ("o", "talk1", "talk2", "grin", "chew1", "chew2", "lick"):
        w, h = {"o": (0.08, 0.08), "talk1": (0.13, 0.06), "talk2": (0.14, 0.13), "grin": (0.22, 0.09),
                "chew1": (0.14, 0.05), "chew2": (0.12, 0.1), "lick": (0.12, 0.1)}[state]
        c.ell(cx - r * w, my - r * h, cx + r * w, my + r * h, fill="red0", line="ink")
        if state in ("talk2", "lick", "grin"):
            c.ell(cx - r * w * 0.6, my, cx + r * w * 0.6, my + r * h, fill="red2")
        if state == "grin":
            c.rect(cx - r * w * 0.8, my - r * h * 0.8, cx + r * w * 0.8, my - r * h * 0.2, fill="white")
        if state == "lick":
            c.ell(cx - r * 0.08, my, cx + r * 0.08, my + r * 0.22, fill="red2", line="ink")


def hand(c, x, y, s, fingers="rest", angle=0, col=None):
    """A giant hand, s = palm width. fingers: rest, point, pinch, fist, open."""
    col = col or SKIN
    if fingers == "fist":
        c.rrect(x - s * 0.5, y - s * 0.45, x + s * 0.5, y + s * 0.45, int(s * 0.25), fill=col[2], line="ink")
        for k in range(3):
            c.line([(x - s * 0.25 + k * s * 0.25, y - s * 0.45), (x - s * 0.25 + k * s * 0.25, y - s * 0.15)], "ink")
        return
    c.rrect(x - s * 0.5, y - s * 0.3, x + s * 0.5, y + s * 0.6, int(s * 0.25), fill=col[2], line="ink")
    n = 4
    for k in range(n):
        fx = x - s * 0.38 + k * s * 0.25
        ln = s * (0.55 if k in (1, 2) else 0.45)
        if fingers == "point" and k != 1:
            ln = s * 0.2
        if fingers == "pinch" and k > 1:
            ln = s * 0.2
        a = math.radians(angle - 90 + (k - 1.5) * (8 if fingers == "open" else 3))
        ex, ey = fx + math.cos(a) * ln, y - s * 0.2 + math.sin(a) * ln
        c.line([(fx, y - s * 0.2), (ex, ey)], "ink", int(s * 0.24) + 2)
        c.line([(fx, y - s * 0.2), (ex, ey)], col[2], int(s * 0.24))
        c.circ(ex, ey, s * 0.11, fill=col[2])
        c.arc((ex - s * 0.12, ey - s * 0.12, ex + s * 0.12, ey + s * 0.12), 180, 360, "ink")
    # thumb
    c.line([(x + s * 0.45, y + s * 0.2), (x + s * 0.75, y - s * 0.05)], "ink", int(s * 0.26) + 2)
    c.line([(x + s * 0.45, y + s * 0.2), (x + s * 0.75, y - s * 0.05)], col[2], int(s * 0.26))


def torso(c, cx, top, w, bottom):
    """Shoulders in the navy cardigan over a white blouse with a red ribbon."""
    c.rect(cx - w * 0.09, top - w * 0.12, cx + w * 0.09, top + w * 0.05, fill=SKIN[1], line="ink")
    c.rrect(cx - w / 2, top, cx + w / 2, bottom + 20, int(w * 0.22), fill=CARDI[0], line="ink")
    c.poly([(cx - w * 0.16, top), (cx, top + w * 0.3), (cx + w * 0.16, top)], fill="white", line="ink")
    c.poly([(cx, top + w * 0.08), (cx - w * 0.08, top + w * 0.16), (cx - w * 0.06, top + w * 0.02)], fill="red1", line="ink")
    c.poly([(cx, top + w * 0.08), (cx + w * 0.08, top + w * 0.16), (cx + w * 0.06, top + w * 0.02)], fill="red1", line="ink")
    c.line([(cx - w * 0.2, top + w * 0.05), (cx - w * 0.02, top + w * 0.34)], CARDI[1], max(1, int(w / 60)))
    c.line([(cx + w * 0.2, top + w * 0.05), (cx + w * 0.02, top + w * 0.34)], CARDI[1], max(1, int(w / 60)))
