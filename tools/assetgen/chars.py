"""Character sprites (400 x 360: eyes, mouth, unhealthy eyes, "full" marks,
speech line), header face icons (84 x 44) and cut-ins (260 x 260)."""
import math
from px import Canvas, outline, up, save, save_frames, write, rng, C, draw_text, text_width, font_text, \
    font_width, content, LANGS
from look import SURVIVORS, ORDER
import survivor as sv

# expressions the scripts show (kept in step with tools/assetgen/manifest.json)
EXPRESSIONS = {
    "moko": ["normal", "smile", "surprised", "worried"],
    "taki": ["normal", "smile", "surprised", "worried", "angry"],
    "chio": ["normal", "smile", "surprised", "worried"],
}
INSANE = {"normal", "worried", "surprised"}
ONESHOT = {"surprised": ["closed", "half", "wide", "wide", "wide"], "angry": ["closed", "half", "half", "open"]}

CX, R = 100, 44


def _geom(who):
    dy = int((1.0 - SURVIVORS[who]["height"]) * 40)
    return 72 + dy, 122 + dy


def eye_frame(who, expr, eye, phase=0, insane=False, shake=0):
    hy, by = _geom(who)
    c = Canvas(200, 180)
    sv.bust(c, CX + shake, by, 120, 180, who, insane)
    cx = CX + shake
    sv.back_hair(c, cx, hy, R, who)
    sv.face(c, cx, hy, R, who, insane)
    st = eye
    if expr == "smile" and eye == "open" and phase == 2:
        st = "happy"
    sv.eyes(c, cx, hy, R, who, st, expr, phase, insane)
    sv.front_hair(c, cx, hy, R, who)
    sv.brows(c, cx, hy, R, expr)
    if expr in ("smile",) and not insane:
        sv.blush(c, cx, hy, R)
    if (expr == "worried" or insane) and True:
        x, y = cx + R * 0.95, hy - R * 0.2
        c.poly([(x, y - R * 0.2), (x - R * 0.1, y + R * 0.02), (x + R * 0.1, y + R * 0.02)], fill="blue3", line="ink")
        c.circ(x, y + R * 0.04, R * 0.1, fill="blue3", line="ink")
    if expr == "surprised" and eye == "wide":
        for k, (dx, dy) in enumerate([(-1.2, -1.2), (0, -1.45), (1.2, -1.2)]):
            x, y = cx + dx * R, hy + dy * R
            c.line([(x, y), (x + dx * 6, y - 8)], "ink", 2)
    if expr == "angry":
        x, y = cx - R * 0.95, hy - R * 0.7
        for a in range(4):
            ang = a * math.pi / 2 + math.pi / 4
            c.line([(x + math.cos(ang) * 3, y + math.sin(ang) * 3), (x + math.cos(ang) * 8, y + math.sin(ang) * 8)], "red1", 2)
    return up(c, 2)


def mouth_frame(who, expr, opening):
    hy, _ = _geom(who)
    c = Canvas(200, 180)
    sv.mouth(c, CX, hy, R, expr, opening, False, who)
    return up(c, 2)


def sprite(who):
    base = "images/characters/%s" % who
    for expr in EXPRESSIONS[who]:
        one = ONESHOT.get(expr, [])
        for insane in ([False, True] if expr in INSANE else [False]):
            frames = []
            for i, st in enumerate(one):
                frames.append(eye_frame(who, expr, st, 0, insane, shake=(2 if i % 2 else -2) if st == "wide" else 0))
            for ph in range(3):
                frames.append(eye_frame(who, expr, "open", ph, insane))
            frames.append(eye_frame(who, expr, "half", 0, insane))
            frames.append(eye_frame(who, expr, "closed", 0, insane))
            folder = "%s/%s%s" % (base, expr, "-insane" if insane else "")
            save_frames(frames, folder, expr)
            if not insane:
                write(folder + "/counts.csv", "%d,3,2\n" % len(one))
        mframes = [mouth_frame(who, expr, o) for o in (0, 1, 2, 1)]
        save_frames(mframes, "%s/%s-mouth" % (base, expr), "mouth-" + expr)
    # "full": small hearts and sparkles floating round the head
    hy, _ = _geom(who)
    fr = []
    for f in range(6):
        c = Canvas(200, 180)
        for k, (ox, oy) in enumerate([(-58, -30), (58, -40), (-40, -58), (50, 10)]):
            t = (f + k * 1.5) / 6
            y = hy + oy - t * 10
            x = CX + ox + math.sin(t * 6.28) * 3
            if k % 2 == 0:
                s = 3 + (f + k) % 2
                c.circ(x - s / 2, y, s / 2 + 0.5, fill="red2", line="ink")
                c.circ(x + s / 2, y, s / 2 + 0.5, fill="red2", line="ink")
                c.poly([(x - s - 1, y + 1), (x + s + 1, y + 1), (x, y + s + 3)], fill="red2")
                c.line([(x - s - 1, y + 1), (x, y + s + 3), (x + s + 1, y + 1)], "ink")
            else:
                s = 2 + (f + k) % 3
                c.line([(x - s, y), (x + s, y)], "gold2", 1)
                c.line([(x, y - s), (x, y + s)], "gold2", 1)
        # a warm flush on the cheeks
        for sx in (-1, 1):
            ex = CX + sx * R * 0.55
            c.ell(ex - 7, hy + R * 0.42, ex + 7, hy + R * 0.58, fill=(248, 150, 160, 170))
        fr.append(up(c, 2))
    save_frames(fr, base + "/full", "full")
    # speech line: shout lines beside the head
    c = Canvas(200, 180)
    for sx in (-1, 1):
        for k, a in enumerate([-0.5, 0, 0.5]):
            x0 = CX + sx * (R + 14)
            y0 = hy - 10 + a * 40
            c.line([(x0, y0), (x0 + sx * 14, y0 + a * 12)], "ink", 3)
            c.line([(x0, y0), (x0 + sx * 14, y0 + a * 12)], "white", 1)
    save(up(c, 2), base + "/line.png")


def face_icon(who, lit=0, phase=0, name=None):
    """The header icon; `name` is the survivor's name as a language writes
    it (faces.csv), the romanised capitals when None."""
    s = SURVIVORS[who]
    c = Canvas(84, 44)
    bgc = s["dark"] if not lit else s["main"]
    rim = "grey1" if not lit else ("gold2" if lit % 2 else "white")
    c.rrect(0, 0, 81, 43, 6, fill=bgc, line=rim, width=2)
    c.rrect(0, 0, 81, 43, 6, line="ink")
    h = Canvas(22, 22)
    sv.back_hair(h, 11, 12, 7.5, who)
    sv.face(h, 11, 12, 7.5, who)
    sv.eyes(h, 11, 12, 7.5, who, "open" if phase == 0 else "half")
    sv.front_hair(h, 11, 12, 7.5, who)
    sv.mouth(h, 11, 12, 7.5, "smile" if lit else "normal")
    c.paste(up(h, 2), 0, 0)
    col = "white" if lit else "mist"
    if name is None:
        name = who.upper()
        draw_text(c, 44 + (36 - text_width(name)) // 2, 9, name, col, 1, shadow="ink")
    else:
        font_text(c, 44 + (36 - font_width(name)) // 2, 7, name, col, 1, shadow="ink")
    c.rect(46, 24, 76, 25, fill=s["light"])
    if lit:
        for k in range(3):
            x = 48 + ((lit * 7 + k * 11) % 28)
            c.px(x, 32 + (k % 2) * 4, "gold2")
            c.px(x + 1, 33 + (k % 2) * 4, "white")
    return c


def faces():
    # English in images/faces/<id>; each other language's own names (the
    # 5x7 font has Latin capitals only) in a sub-folder named after it
    for lang in LANGS:
        names = {r[0]: r[1] for r in content(lang, "faces.csv")[1:]}
        for who in ORDER:
            name = None if lang == "en" else names[who]
            frames = [face_icon(who, 0, 0, name), face_icon(who, 0, 1, name)] + \
                [face_icon(who, k, 0, name) for k in (1, 2, 3, 4)]
            folder = "images/faces/%s" % who + ("" if lang == "en" else "/" + lang)
            save_frames([f.img for f in frames], folder, who)


def cutins():
    # the giant eye in the drawer gap, looking around, blinking once
    fr = []
    looks = [0, 0, -6, -10, -10, -6, 0, 6, 10, 10, 6, 0, 0, 0, 0, 0]
    lids = [0] * 12 + [0.5, 1.0, 0.5, 0]
    for f in range(16):
        c = Canvas(130, 130, bg="black")
        c.rect(0, 38, 129, 92, fill="skin2")
        cx, cy = 65 + looks[f], 65
        c.ell(14, 44, 116, 86, fill="white", line="ink")
        c.circ(cx, cy, 19, fill="hair1", line="ink")
        c.circ(cx, cy, 13, fill="hair0")
        c.circ(cx, cy, 7, fill="black")
        c.rect(cx - 9, cy - 11, cx - 5, cy - 7, fill="white")
        # the drawer's reflection in the pupil
        c.rect(cx + 3, cy + 2, cx + 9, cy + 5, fill="wood3")
        lid = lids[f]
        if lid:
            h = int(22 * lid)
            c.rect(0, 38, 129, 44 + h, fill="skin2")
            c.rect(0, 86 - h, 129, 92, fill="skin2")
            c.line([(14, 44 + h), (116, 44 + h)], "ink", 2)
        for k in range(7):
            x = 20 + k * 15
            c.line([(x, 44 + int(22 * lid)), (x - 4, 38 + int(22 * lid))], "ink", 2)
        # drawer gap edges
        c.rect(0, 0, 129, 37, fill="wood1")
        c.rect(0, 93, 129, 129, fill="wood1")
        c.rect(0, 35, 129, 37, fill="wood0")
        c.rect(0, 93, 129, 95, fill="wood0")
        c.rect(0, 0, 129, 129, line="ink", width=2)
        fr.append(up(c, 2))
    save_frames(fr, "images/cutins/eye", "eye")
    # the peanut treasure
    fr = []
    for f in range(8):
        c = Canvas(130, 130, bg="dusk")
        for k in range(12):
            a = k / 12 * 2 * math.pi + f * 0.1
            c.line([(65, 60), (65 + math.cos(a) * 90, 60 + math.sin(a) * 90)], "plum", 5)
        bob = [0, -1, -2, -2, -1, 0, 1, 1][f]
        c.ell(38, 32 + bob, 70, 72 + bob, fill="wood3", line="ink")
        c.ell(58, 50 + bob, 92, 92 + bob, fill="wood3", line="ink")
        c.ell(46, 44 + bob, 84, 80 + bob, fill="wood3")
        for (x, y) in [(48, 44), (56, 58), (66, 70), (74, 62), (80, 80), (50, 56)]:
            c.px(x, y + bob, "wood2"); c.px(x + 1, y + bob, "wood2")
        c.arc((42, 36 + bob, 64, 60 + bob), 200, 260, "wood4", 2)
        # a tiny hand holding it up from below
        c.rrect(58, 96 + bob, 78, 112 + bob, 4, fill="skin2", line="ink")
        c.rect(62, 112 + bob, 74, 129, fill="red2", line="ink")
        for k in range(4):
            x = (20 + k * 29 + f * 7) % 120 + 5
            y = (15 + k * 23 + f * 3) % 60 + 10
            s = 2 + (f + k) % 3
            c.line([(x - s, y), (x + s, y)], "gold2")
            c.line([(x, y - s), (x, y + s)], "gold2")
        c.rect(0, 0, 129, 129, line="ink", width=2)
        fr.append(up(c, 2))
    save_frames(fr, "images/cutins/peanut", "peanut")


def generate():
    for who in EXPRESSIONS:
        sprite(who)
    faces()
    cutins()
