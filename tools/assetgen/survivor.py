"""Parametric drawing of the four survivors at any size: a head (hair, face,
eyes, brows, mouth) and a body, from the colours and traits in look.py."""
from px import Canvas, C
from look import SURVIVORS

PALE = ("grey2", "grey3", "mist")


def _skin(who, insane):
    return PALE if insane else SURVIVORS[who]["skin"]


def back_hair(c, cx, cy, r, who):
    s = SURVIVORS[who]
    h0, h1, h2 = s["hair"]
    t = s["trait"]
    if t == "ponytail":
        c.ell(cx - r * 1.08, cy - r * 1.05, cx + r * 1.08, cy + r * 0.8, fill=h1, line="ink")
        c.poly([(cx + r * 0.55, cy - r * 0.95), (cx + r * 1.45, cy - r * 0.5), (cx + r * 1.6, cy + r * 0.6),
                (cx + r * 1.3, cy + r * 1.7), (cx + r * 1.05, cy + r * 0.9), (cx + r * 0.8, cy - r * 0.3)],
               fill=h1, line="ink")
        c.line([(cx + r * 1.3, cy - r * 0.2), (cx + r * 1.35, cy + r * 1.1)], h0, max(1, int(r / 16)))
        # hair tie
        c.circ(cx + r * 0.95, cy - r * 0.8, max(1, r * 0.13), fill="red1", line="ink")
    elif t == "bob":
        c.rrect(cx - r * 1.12, cy - r * 1.02, cx + r * 1.12, cy + r * 0.75, int(r * 0.7), fill=h1, line="ink")
    elif t == "spiky":
        import math
        pts = []
        n = 9
        for k in range(n + 1):
            a = math.pi + k / n * math.pi
            rad = r * (1.3 if k % 2 else 1.02)
            pts.append((cx + math.cos(a) * rad, cy - r * 0.1 + math.sin(a) * rad))
        pts += [(cx + r * 1.05, cy + r * 0.4), (cx - r * 1.05, cy + r * 0.4)]
        c.poly(pts, fill=h1, line="ink")
    else:  # short
        c.ell(cx - r * 1.1, cy - r * 1.05, cx + r * 1.1, cy + r * 0.6, fill=h1, line="ink")
        for sx in (-1, 1):
            c.poly([(cx + sx * r * 1.05, cy - r * 0.1), (cx + sx * r * 1.12, cy + r * 0.45),
                    (cx + sx * r * 0.85, cy + r * 0.3)], fill=h1, line="ink")


def front_hair(c, cx, cy, r, who):
    s = SURVIVORS[who]
    h0, h1, h2 = s["hair"]
    t = s["trait"]
    top = cy - r * 0.92
    if False:
        pass
    else:
        pts = [(cx - r * 1.0, cy + r * 0.1), (cx - r * 0.95, top + r * 0.05), (cx, top - r * 0.1),
               (cx + r * 0.95, top + r * 0.05), (cx + r * 1.0, cy + r * 0.1), (cx + r * 0.78, cy - r * 0.35),
               (cx + r * 0.55, cy - r * 0.2), (cx + r * 0.35, cy - r * 0.48), (cx + r * 0.05, cy - r * 0.3),
               (cx - r * 0.25, cy - r * 0.52), (cx - r * 0.5, cy - r * 0.28), (cx - r * 0.78, cy - r * 0.42)]
    c.poly(pts, fill=h1)
    # only the fringe's lower edge gets an outline (the top merges with the back hair)
    edge = pts[4:] + pts[:1]
    c.line(edge, "ink", max(1, int(r / 20)))
    # shine
    if r >= 10:
        c.arc((cx - r * 0.6, top + r * 0.08, cx + r * 0.1, top + r * 0.5), 200, 300, h2, max(1, int(r / 14)))


def face(c, cx, cy, r, who, insane=False):
    sk = _skin(who, insane)
    c.ell(cx - r, cy - r * 0.9, cx + r, cy + r * 0.95, fill=sk[1], line="ink")
    if r >= 10:
        # cheek light
        c.ell(cx - r * 0.92, cy - r * 0.6, cx - r * 0.66, cy - r * 0.22, fill=sk[2])


def eyes(c, cx, cy, r, who, state="open", expr="normal", phase=0, insane=False):
    """state: open, half, closed, happy, wide, shadow."""
    s = SURVIVORS[who]
    ey = cy + r * 0.18
    ew, eh = r * 0.16, r * 0.26
    lw = max(1, int(r / 14))
    for sx in (-1, 1):
        ex = cx + sx * r * 0.42
        if state in ("closed",):
            c.arc((ex - ew * 1.2, ey - eh * 0.6, ex + ew * 1.2, ey + eh * 0.6), 10, 170, "ink", lw)
        elif state == "happy":
            c.arc((ex - ew * 1.2, ey - eh * 0.3, ex + ew * 1.2, ey + eh * 0.9), 190, 350, "ink", lw)
        elif state == "half":
            c.ell(ex - ew, ey - eh * 0.1, ex + ew, ey + eh, fill=s["eyes"], line="ink")
            c.line([(ex - ew * 1.3, ey), (ex + ew * 1.3, ey)], "ink", lw)
        elif state == "wide":
            c.ell(ex - ew * 1.2, ey - eh * 1.1, ex + ew * 1.2, ey + eh * 1.1, fill="white", line="ink")
            c.circ(ex, ey, max(1, ew * 0.45), fill=s["eyes"])
        else:
            c.ell(ex - ew, ey - eh, ex + ew, ey + eh, fill=s["eyes"], line="ink")
            if r >= 10:
                c.ell(ex - ew * 0.7, ey, ex + ew * 0.7, ey + eh * 0.9, fill=s["light"] if not insane else "grey2")
                if insane:
                    c.circ(ex, ey, max(1, ew * 0.3), fill="ink")
                else:
                    hx = ex - ew * 0.35 + (phase % 3 - 1) * r * 0.02
                    c.circ(hx, ey - eh * 0.45, max(1, ew * 0.32), fill="white")
                    if phase == 1:
                        c.px(ex + ew * 0.4, ey + eh * 0.3, "white")
            else:
                c.px(ex, ey - 1, "white")
        if insane and r >= 10:
            c.arc((ex - ew * 1.3, ey + eh * 0.7, ex + ew * 1.3, ey + eh * 1.6), 20, 160, "lilac", lw)
    if state == "shadow" or expr == "shadow":
        # a gloomy shadow falls over the eyes
        c.rect(cx - r * 0.85, ey - eh * 1.4, cx + r * 0.85, ey + eh * 0.6, fill=(46, 36, 58, 150))
    if s.get("glasses") and r >= 8:
        for sx in (-1, 1):
            ex = cx + sx * r * 0.42
            c.circ(ex, ey, eh * 1.35, line="ink", width=lw)
            if r >= 20:
                c.arc((ex - eh, ey - eh * 1.1, ex + eh, ey + eh * 0.9), 200, 250, "white", lw)
        c.line([(cx - r * 0.42 + eh * 1.35, ey), (cx + r * 0.42 - eh * 1.35, ey)], "ink", lw)
    if s.get("sleepy") and state == "open" and r >= 10:
        # heavy lids: the sleepy look of the strong one
        for sx in (-1, 1):
            ex = cx + sx * r * 0.42
            c.rect(ex - ew * 1.3, ey - eh * 1.2, ex + ew * 1.3, ey - eh * 0.25, fill=_skin(who, insane)[1])
            c.line([(ex - ew * 1.3, ey - eh * 0.25), (ex + ew * 1.3, ey - eh * 0.25)], "ink", lw)


def brows(c, cx, cy, r, expr):
    if r < 10:
        return
    by = cy - r * 0.22
    lw = max(1, int(r / 16))
    for sx in (-1, 1):
        x0 = cx + sx * r * 0.25
        x1 = cx + sx * r * 0.6
        if expr in ("angry",):
            c.line([(x0, by + r * 0.08), (x1, by - r * 0.08)], "ink", lw + 1)
        elif expr in ("sad", "worried", "scared", "cry"):
            c.line([(x0, by - r * 0.1), (x1, by + r * 0.04)], "ink", lw)
        elif expr in ("surprised",):
            c.arc((min(x0, x1), by - r * 0.22, max(x0, x1), by), 200, 340, "ink", lw)
        else:
            c.line([(x0, by - r * 0.03), (x1, by - r * 0.02)], "ink", lw)


def mouth(c, cx, cy, r, expr, opening=0, insane=False, who="rin", patch=False):
    """opening 0 closed, 1 half, 2 open."""
    my = cy + r * 0.6
    lw = max(1, int(r / 14))
    if patch:
        sk = _skin(who, insane)
        c.ell(cx - r * 0.3, my - r * 0.16, cx + r * 0.3, my + r * 0.2, fill=sk[1])
    if opening:
        h = r * (0.08 if opening == 1 else 0.16)
        w = r * (0.14 if opening == 1 else 0.17)
        c.ell(cx - w, my - h, cx + w, my + h, fill="red0", line="ink")
        if opening == 2 and r >= 10:
            c.ell(cx - w * 0.6, my, cx + w * 0.6, my + h, fill="red2")
        return
    if expr in ("smile", "happy", "laugh", "embarrassed"):
        c.arc((cx - r * 0.18, my - r * 0.16, cx + r * 0.18, my + r * 0.08), 20, 160, "ink", lw)
    elif expr in ("sad", "worried", "cry", "scared"):
        c.arc((cx - r * 0.15, my - r * 0.02, cx + r * 0.15, my + r * 0.18), 200, 340, "ink", lw)
    elif expr in ("surprised",):
        c.ell(cx - r * 0.07, my - r * 0.09, cx + r * 0.07, my + r * 0.09, fill="red0", line="ink")
    elif expr in ("angry",):
        c.line([(cx - r * 0.16, my + r * 0.04), (cx - r * 0.05, my - r * 0.02), (cx + r * 0.05, my + r * 0.04),
                (cx + r * 0.16, my - r * 0.02)], "ink", lw)
    else:
        c.line([(cx - r * 0.1, my), (cx + r * 0.1, my)], "ink", lw)


def blush(c, cx, cy, r):
    if r < 10:
        return
    for sx in (-1, 1):
        ex = cx + sx * r * 0.55
        c.ell(ex - r * 0.14, cy + r * 0.45, ex + r * 0.14, cy + r * 0.55, fill=(248, 150, 160, 200))


def head(c, cx, cy, r, who, expr="normal", eye="open", phase=0, insane=False, opening=0):
    back_hair(c, cx, cy, r, who)
    face(c, cx, cy, r, who, insane)
    eyes(c, cx, cy, r, who, eye, expr, phase, insane)
    front_hair(c, cx, cy, r, who)
    brows(c, cx, cy, r, expr)
    mouth(c, cx, cy, r, expr, opening, insane, who)
    if expr in ("smile", "embarrassed", "laugh") and not insane:
        blush(c, cx, cy, r)
    if (expr in ("worried", "scared") or insane) and r >= 10:
        # sweat drop
        x, y = cx + r * 0.95, cy - r * 0.2
        c.poly([(x, y - r * 0.2), (x - r * 0.1, y + r * 0.02), (x + r * 0.1, y + r * 0.02)], fill="blue3", line="ink")
        c.circ(x, y + r * 0.04, r * 0.1, fill="blue3", line="ink")
    if expr == "cry" and r >= 10:
        for sx in (-1, 1):
            ex = cx + sx * r * 0.42
            c.rect(ex - r * 0.04, cy + r * 0.4, ex + r * 0.04, cy + r * 0.75, fill="blue2")


def bust(c, cx, top, w, bottom, who, insane=False):
    """Shoulders and clothes from y=top down to bottom."""
    s = SURVIVORS[who]
    sk = _skin(who, insane)
    lw = max(1, int(w / 70))
    c.rect(cx - w * 0.12, top - w * 0.1, cx + w * 0.12, top + w * 0.1, fill=sk[0], line="ink")
    cl = s["clothes"]
    if cl == "tank":
        c.rrect(cx - w / 2, top, cx + w / 2, bottom + 10, int(w * 0.25), fill=sk[1], line="ink")
        c.rrect(cx - w * 0.3, top + w * 0.12, cx + w * 0.3, bottom + 10, int(w * 0.08), fill=s["main"], line="ink")
        for sx in (-1, 1):
            c.rect(cx + sx * w * 0.22 - w * 0.04, top, cx + sx * w * 0.22 + w * 0.04, top + w * 0.14, fill=s["main"], line="ink")
        c.ell(cx - w * 0.12, top + w * 0.06, cx + w * 0.12, top + w * 0.18, fill=sk[1])
        # a taped fist raised at the chest
        fx, fy = cx + w * 0.28, top + w * 0.42
        c.rrect(fx - w * 0.11, fy - w * 0.09, fx + w * 0.11, fy + w * 0.09, int(w * 0.04), fill=sk[1], line="ink")
        for k in range(3):
            c.line([(fx - w * 0.1, fy - w * 0.05 + k * w * 0.04), (fx + w * 0.1, fy - w * 0.05 + k * w * 0.04)], "white", lw)
        return
    c.rrect(cx - w / 2, top, cx + w / 2, bottom + 10, int(w * 0.25), fill=s["main"], line="ink", width=1)
    if cl == "hoodie":  # oversized, hood behind the neck, strings
        c.rrect(cx - w * 0.58, top + w * 0.05, cx + w * 0.58, bottom + 10, int(w * 0.3), fill=s["main"], line="ink")
        c.ell(cx - w * 0.32, top - w * 0.1, cx + w * 0.32, top + w * 0.16, fill=s["dark"], line="ink")
        for sx in (-1, 1):
            c.line([(cx + sx * w * 0.1, top + w * 0.12), (cx + sx * w * 0.12, top + w * 0.38)], "white", lw)
        c.rrect(cx - w * 0.25, top + w * 0.45, cx + w * 0.25, bottom + 10, int(w * 0.05), line=s["dark"], width=lw)
    elif cl == "cardigan":  # over a white blouse, buttons
        c.poly([(cx - w * 0.22, top), (cx, top + w * 0.4), (cx + w * 0.22, top)], fill="white", line="ink")
        c.line([(cx - w * 0.2, top + w * 0.02), (cx, top + w * 0.42), (cx + w * 0.2, top + w * 0.02)], s["dark"], lw * 2)
        for k in range(3):
            c.circ(cx, top + w * (0.5 + k * 0.14), max(1, w * 0.025), fill="cream", line="ink")
    elif cl == "backpack":  # t-shirt with backpack straps
        c.ell(cx - w * 0.16, top - w * 0.04, cx + w * 0.16, top + w * 0.1, fill=s["dark"], line="ink")
        for sx in (-1, 1):
            x = cx + sx * w * 0.3
            c.poly([(x - w * 0.05, top + 1), (x + w * 0.05, top + 1), (x + w * 0.04 * sx + w * 0.03, bottom + 10),
                    (x + w * 0.04 * sx - w * 0.05, bottom + 10)], fill="wood1", line="ink")
            c.rect(x - w * 0.04, top + w * 0.35, x + w * 0.04, top + w * 0.41, fill="gold2", line="ink")


def figure(who, w, h, insane=False):
    """Small full-body figure for the room (w x h art pixels, feet at the bottom)."""
    s = SURVIVORS[who]
    c = Canvas(w, h)
    hs = s["height"]
    r = w * 0.34 * (0.95 + 0.1 * (hs < 0.9))
    cx = w / 2
    body_h = h * 0.42 * hs
    feet = h - 2
    body_top = feet - body_h
    # legs
    for sx in (-1, 1):
        c.rect(cx + sx * w * 0.12 - 1, feet - body_h * 0.35, cx + sx * w * 0.12 + 1, feet, fill="ink")
    c.rrect(cx - w * 0.28, body_top, cx + w * 0.28, feet - body_h * 0.3, 2, fill=s["main"], line="ink")
    if s["clothes"] == "backpack":
        c.rrect(cx + w * 0.18, body_top + 1, cx + w * 0.42, feet - body_h * 0.4, 1, fill="wood1", line="ink")
        c.line([(cx - w * 0.42, body_top - 2), (cx - w * 0.38, feet)], "wood3")  # pencil-stub stick
    head(c, cx, body_top - r * 0.75, r, who, "normal", "open", 0, insane)
    return c
