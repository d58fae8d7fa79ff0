"""The five cakes (layered pictures of Yorie): title, prologue, desk-down,
desk-up and open. Each cake is a config.json plus one frame folder per layer
variant; every action the game and the scripts use selects existing variants."""
import json
import math
from px import Canvas, save_frames, write, dither_grad, rng, C
import yorie as Y
import survivor as sv


class Cake:
    def __init__(self, name, w, h):
        self.name, self.w, self.h = name, w, h
        self.layers = []      # [(id, [variant dicts])]
        self.frames = {}      # (layer, variant) -> frames
        self.actions = []

    def canvas(self):
        return Canvas(self.w, self.h)

    def variant(self, layer, vid, frames, order=0, speed=0, loop=False):
        for lid, vs in self.layers:
            if lid == layer:
                break
        else:
            vs = []
            self.layers.append((layer, vs))
        vs.append({"ID": vid, "Order": order, "Speed": speed, "IsLoop": loop})
        self.frames[(layer, vid)] = [f.img if isinstance(f, Canvas) else f for f in frames]

    def none(self, layer, order=0):
        self.variant(layer, "none", [self.canvas()], order)

    def action(self, aid, mapping):
        self.actions.append({"ID": aid, "Variants": mapping})

    def save(self):
        base = "images/cakes/%s" % self.name
        for (layer, vid), frames in self.frames.items():
            save_frames(frames, "%s/%s/%s" % (base, layer, vid), "%s_%s" % (layer, vid))
        cfg = {"Layers": [{"ID": lid, "Variants": vs} for lid, vs in self.layers], "Actions": self.actions}
        write(base + "/config.json", json.dumps(cfg, indent=2) + "\n")


def blink_loop(draw, n_open=10):
    """Frames of an eye loop: open for a while, then a quick blink."""
    return [draw("open")] * n_open + [draw("half"), draw("closed")]


def puff(c, x, y, f, n=6):
    """A sigh puff drifting up-left, fading."""
    t = f / n
    r = 3 + 5 * t
    a = int(230 * (1 - t))
    c.circ(x - 14 * t, y - 6 * t, r, fill=(255, 252, 244, a))
    c.circ(x - 14 * t + r, y - 6 * t - r * 0.5, r * 0.6, fill=(255, 252, 244, a))


def steam(c, x, y, f, thick, n=8):
    for k in range(3 if thick else 1):
        pts = []
        for j in range(14):
            yy = y - j * 3
            xx = x + k * 6 - 6 * (thick) + math.sin((j + f * 1.5 + k * 2) * 0.7) * (2 + j * 0.2)
            pts.append((xx, yy))
        c.line(pts, (255, 252, 244, 150 if thick else 110), 3 if thick else 2)


# --------------------------------------------------------------------- title

def night_room(c, w, h, seed=1, window=(20, 14, 110, 80), dark_to=0):
    """The room at night; rows above dark_to are left in full shadow."""
    if dark_to:
        c.rect(0, 0, w - 1, dark_to - 1, fill="night")
    dither_grad(c, 0, dark_to, w - 1, h - 1, ["night", "dusk", "plum"])
    x0, y0, x1, y1 = window
    c.rect(x0, y0, x1, y1, fill="blue0", line="ink", width=2)
    r = rng(seed)
    for k in range(14):
        c.px(r.randint(x0 + 3, x1 - 3), r.randint(y0 + 3, y1 - 3), "blue3")
    c.circ(x1 - 18, y0 + 16, 8, fill="gold2")
    c.circ(x1 - 14, y0 + 13, 7, fill="blue0")
    c.line([((x0 + x1) // 2, y0), ((x0 + x1) // 2, y1)], "wood1", 2)
    c.line([(x0, (y0 + y1) // 2), (x1, (y0 + y1) // 2)], "wood1", 2)


def title():
    k = Cake("title", 320, 180)
    cx, cy, r = 236, 70, 36

    def bg(f):
        c = k.canvas()
        # the wall behind the title's commands stays in full shadow, so that
        # their grey reads (4.5:1 or more against every pixel around it)
        night_room(c, 320, 180, 1, (14, 4, 92, 52), dark_to=96)
        c.rect(0, 96, 319, 97, fill="wood0")  # chair rail where the shadow ends
        c.rect(0, 98, 319, 98, fill="ink")
        # lamp glow on the right
        c.ell(250, 10, 330, 80, fill=(248, 222, 138, 26))
        c.poly([(290, 0), (300, 0), (296, 30)], fill="grey1")
        c.poly([(270, 30), (318, 30), (308, 44), (280, 44)], fill="gold1", line="ink")
        # the desk
        c.rect(0, 138, 319, 179, fill="wood2")
        c.rect(0, 136, 319, 138, fill="wood3")
        c.line([(0, 139), (319, 139)], "wood0")
        # books
        c.rect(120, 118, 150, 136, fill="red1", line="ink")
        c.rect(126, 104, 160, 118, fill="blue1", line="ink")
        r2 = rng(2)
        for j in range(6):
            if (j + f) % 3 == 0:
                c.px(18 + r2.randint(0, 70), 8 + r2.randint(0, 40), "white")
        return c
    k.variant("bg", "normal", [bg(f) for f in range(4)], 0, 20, True)

    def torso(drop):
        c = k.canvas()
        Y.back_hair(c, cx, cy + drop * 0.3, r, 2.0)
        Y.torso(c, cx, cy + r * 0.95 + drop, r * 2.4, 180)
        return c
    k.variant("torso", "normal", [torso(0)], 1)
    k.variant("torso", "sigh", [torso(d) for d in (0, 1, 2, 3, 3, 3, 2, 1)], 1, 8, True)

    def head():
        c = k.canvas()
        Y.head_base(c, cx, cy, r)
        return c
    k.variant("head", "normal", [head()], 2)

    def eyes(st, look=(0, 0)):
        c = k.canvas()
        Y.eyes(c, cx, cy, r, st, look)
        return c
    k.variant("eyes", "normal", blink_loop(lambda s: eyes(s)), 3, 8, True)
    k.variant("eyes", "down", [eyes("down")] * 8 + [eyes("closed")], 3, 8, True)
    k.variant("eyes", "shut-normal", [eyes("closed")], 3)
    k.variant("eyes", "shut-smile", [eyes("happy")], 3)

    def mouth(st):
        c = k.canvas()
        Y.mouth(c, cx, cy, r, st)
        return c
    k.variant("mouth", "normal", [mouth("shut")], 4)
    k.variant("mouth", "smile", [mouth("smile")], 4)
    k.variant("mouth", "sigh", [mouth("o")], 4)

    def hands(f):
        c = k.canvas()
        # notebook and the writing hand
        c.poly([(170, 150), (250, 146), (256, 168), (172, 172)], fill="cream", line="ink")
        for j in range(4):
            c.line([(178, 154 + j * 4), (246, 151 + j * 4)], "blue3")
        dx = [0, 3, 6, 3][f % 4] if f >= 0 else 0
        Y.hand(c, 214 + dx, 150, 18, "pinch", 10)
        c.line([(220 + dx, 150), (232 + dx, 128)], "gold1", 3)
        c.line([(220 + dx, 150), (222 + dx, 146)], "ink", 2)
        Y.hand(c, 282, 150, 18, "rest", 160)
        return c
    k.variant("hand", "rest", [hands(-1)], 5)
    k.variant("hand", "study", [hands(f) for f in range(4)], 5, 5, True)

    k.none("fx", 6)
    k.variant("fx", "sigh", [puff_frame(k, cx - 6, cy + 22, f) for f in range(6)], 6, 6, True)

    k.action("default", {"bg": "normal", "torso": "normal", "head": "normal", "eyes": "normal",
                         "mouth": "normal", "hand": "rest", "fx": "none"})
    k.action("study", {"eyes": "down", "hand": "study"})
    k.action("shut-normal", {"eyes": "shut-normal"})
    k.action("shut-smile", {"eyes": "shut-smile", "mouth": "smile"})
    k.action("sigh", {"eyes": "shut-normal", "mouth": "sigh", "torso": "sigh", "fx": "sigh"})
    k.save()


def puff_frame(k, x, y, f, n=6):
    c = k.canvas()
    puff(c, x, y, f, n)
    return c


# ------------------------------------------------------------------ prologue

def folded_arms(c, cx, cy, r, wide=1.0):
    """Forearms crossed on the desk in navy sleeves, hands tucked in."""
    for sx in (-1, 1):
        c.poly([(cx + sx * r * 1.15 * wide, cy + r * 1.25), (cx + sx * r * 1.35 * wide, cy + r * 1.75),
                (cx - sx * r * 0.35, cy + r * 2.05), (cx - sx * r * 0.45, cy + r * 1.6)],
               fill=Y.CARDI[0], line="ink")
    for sx in (-1, 1):
        c.ell(cx - sx * r * 0.6 - r * 0.22, cy + r * 1.55, cx - sx * r * 0.6 + r * 0.22, cy + r * 1.95,
              fill=Y.SKIN[2], line="ink")


def prologue():
    k = Cake("prologue", 320, 180)
    cx, cy, r = 160, 72, 42

    def bg():
        c = k.canvas()
        dither_grad(c, 0, 0, 319, 179, ["cream", "paper", "wood4"])
        # morning window
        c.rect(8, 10, 96, 100, fill="blue3", line="ink", width=2)
        c.ell(20, 20, 60, 46, fill="white")
        c.line([(52, 10), (52, 100)], "wood3", 3)
        c.poly([(96, 10), (140, 10), (200, 180), (120, 180)], fill=(255, 246, 222, 80))
        c.rect(230, 20, 300, 60, fill="wood3", line="ink")  # a shelf
        c.rect(236, 8, 246, 20, fill="red1", line="ink")
        c.rect(250, 4, 258, 20, fill="green1", line="ink")
        c.rect(262, 10, 276, 20, fill="blue1", line="ink")
        c.rect(0, 150, 319, 179, fill="wood3")
        c.rect(0, 148, 319, 150, fill="wood4")
        c.poly([(96, 156), (210, 152), (216, 176), (92, 178)], fill="white", line="ink")  # homework
        for j in range(4):
            c.line([(104, 160 + j * 4), (204, 157 + j * 4)], "blue3")
        return c
    k.variant("bg", "normal", [bg()], 0)

    def body(dy=0, head=True, eyes="none", mouth="none", arms="desk", tilt=0, handat=None):
        c = k.canvas()
        hy = cy + dy
        Y.back_hair(c, cx, hy, r, 2.1)
        Y.torso(c, cx, cy + r * 0.95, r * 2.4, 180)
        if head:
            Y.head_base(c, cx, hy, r)
            Y.eyes(c, cx, hy, r, eyes)
            Y.mouth(c, cx, hy, r, mouth)
        if arms == "desk":
            folded_arms(c, cx, cy, r)
        if handat:
            Y.hand(c, handat[0], handat[1], 24, "fist", 0)
        return c
    k.variant("torso", "normal", [body(head=False)], 1)

    def sleeping(f):
        c = k.canvas()
        b = 1 if f else 0
        Y.torso(c, cx, 118 + b, r * 2.6, 180)
        c.ell(cx - r * 1.2, 96 + b, cx + r * 1.2, 150 + b, fill=Y.HAIR[1], line="ink")  # head on arms
        c.arc((cx - r * 0.8, 100 + b, cx + r * 0.4, 140 + b), 200, 300, Y.HAIR[3], 2)
        folded_arms(c, cx, cy, r, wide=1.25)
        return c
    k.variant("torso", "sleep", [sleeping(0), sleeping(1)], 1, 30, True)
    wake = [sleeping(0), sleeping(1),
            body(dy=30, eyes="closed"), body(dy=14, eyes="closed"),
            body(dy=4, eyes="closed", handat=(cx - r * 0.42, cy + r * 0.3)),
            body(dy=4, eyes="closed", handat=(cx - r * 0.42, cy + r * 0.2)),
            body(dy=2, eyes="closed", mouth="talk2"), body(dy=0, eyes="closed", mouth="talk2"),
            body(dy=0, eyes="half", mouth="shut"), body(dy=0, eyes="half", mouth="shut"),
            body(dy=0, eyes="open", mouth="shut")]
    k.variant("torso", "wake", wake, 1, 10, False)
    k.variant("torso", "nod", [body(dy=d, eyes="happy", mouth="smile") for d in (0, 2, 5, 7, 5, 2)], 1, 5, True)

    def head():
        c = k.canvas()
        Y.head_base(c, cx, cy, r)
        return c
    k.variant("head", "normal", [head()], 2)
    k.none("head", 2)

    def eyes(st, look=(0, 0), brows=None):
        c = k.canvas()
        Y.eyes(c, cx, cy, r, st, look, brows)
        return c
    k.variant("eyes", "normal", blink_loop(lambda s: eyes(s)), 3, 8, True)
    k.variant("eyes", "look", [eyes("open", (-1, 0))] * 3 + [eyes("open")] + [eyes("open", (1, 0))] * 3 + [eyes("open")],
              3, 8, True)
    k.variant("eyes", "up", [eyes("open", (0.5, -1), "worry")], 3)
    k.variant("eyes", "wide", [eyes("wide")], 3)
    k.variant("eyes", "happy", [eyes("happy", brows="worry")], 3)
    k.none("eyes", 3)

    def mouth(st):
        c = k.canvas()
        Y.mouth(c, cx, cy, r, st)
        return c
    k.variant("mouth", "shut", [mouth("shut")], 4)
    k.variant("mouth", "o", [mouth("o")], 4)
    k.variant("mouth", "open", [mouth("talk2")], 4)
    k.variant("mouth", "sheepish", [mouth("grin")], 4)
    k.none("mouth", 4)

    def back_of_head():
        c = k.canvas()
        Y.hand(c, cx + r * 1.05, cy - r * 0.5, 22, "open", -30)
        return c

    def meta(f):
        c = k.canvas()
        s = 70
        x, y = 170, 120 - [0, 2, 4, 2][f]
        Y.hand(c, x, y, s, "point", [-10, 0, 10, 0][f])
        return c
    k.variant("hand", "back-of-head", [back_of_head()], 5)
    k.variant("hand", "meta", [meta(f) for f in range(4)], 5, 8, True)
    k.none("hand", 5)

    def mark(ch, f, col):
        c = k.canvas()
        dy = [0, -2, -3, -2][f % 4]
        x, y = cx + r * 1.0, cy - r * 1.3 + dy
        c.circ(x + 7, y + 10, 12, fill="white", line="ink")
        from px import draw_text
        draw_text(c, x + 2, y + 3, ch, col, 2)
        return c
    k.variant("fx", "question", [mark("?", f, "blue1") for f in range(4)], 6, 6, True)
    k.variant("fx", "exclamation", [mark("!", f, "red1") for f in (3, 2, 1, 0)], 6, 3, False)

    def sweat(f):
        c = k.canvas()
        x, y = cx - r * 0.95, cy - r * 0.45 + f * 2
        c.poly([(x, y - 7), (x - 4, y + 1), (x + 4, y + 1)], fill="blue3", line="ink")
        c.circ(x, y + 2, 4, fill="blue3", line="ink")
        return c
    k.variant("fx", "sweat", [sweat(f) for f in range(4)], 6, 6, True)

    def zzz(f):
        c = k.canvas()
        from px import draw_text
        for j in range(3):
            t = (f + j) % 4
            draw_text(c, 210 + j * 12 + t * 2, 90 - j * 14 - t * 3, "Z", "blue1", 2 if j < 2 else 3)
        return c
    k.variant("fx", "zzz", [zzz(f) for f in range(4)], 6, 10, True)
    k.none("fx", 6)

    k.action("default", {"bg": "normal", "torso": "normal", "head": "normal", "eyes": "normal",
                         "mouth": "shut", "hand": "none", "fx": "none"})
    k.action("look-around", {"eyes": "look"})
    k.action("question", {"eyes": "up", "mouth": "o", "fx": "question"})
    k.action("exclamation", {"eyes": "wide", "mouth": "open", "fx": "exclamation"})
    k.action("worry", {"eyes": "happy", "mouth": "sheepish", "hand": "back-of-head", "fx": "sweat"})
    k.action("meta_hand", {"hand": "meta"})
    k.action("nod", {"torso": "nod", "head": "none", "eyes": "none", "mouth": "none"})
    k.action("sleep", {"torso": "sleep", "head": "none", "eyes": "none", "mouth": "none", "hand": "none", "fx": "zzz"})
    k.action("wake-up", {"torso": "wake", "head": "none", "eyes": "none", "mouth": "none", "hand": "none", "fx": "none"})
    k.save()


# ----------------------------------------------------------------- desk-down

def talk_frames(k, cx, cy, r, base):
    """A talking loop for a given closed-mouth state."""
    out = []
    for st in (base, "talk1", "talk2", "talk1"):
        c = k.canvas()
        Y.mouth(c, cx, cy, r, st)
        out.append(c)
    return out


def desk_down():
    k = Cake("desk-down", 320, 180)
    cx, cy, r = 148, 60, 48

    def bg():
        c = k.canvas()
        night_room(c, 320, 180, 3, (230, 8, 310, 70))
        # lamp at the left
        c.ell(-60, -40, 140, 120, fill=(232, 184, 74, 40))
        c.ell(-30, -10, 100, 80, fill=(248, 222, 138, 40))
        c.poly([(20, 0), (26, 0), (30, 26)], fill="grey1")
        c.poly([(6, 26), (54, 26), (46, 42), (16, 42)], fill="gold1", line="ink")
        return c
    k.variant("bg", "normal", [bg()], 0)

    def front():
        c = k.canvas()
        # the desk top seen from the desk itself: a wide plain, textbook, and the mug
        c.rect(0, 122, 319, 179, fill="wood2")
        c.rect(0, 120, 319, 122, fill="wood3")
        c.line([(0, 123), (319, 123)], "wood0")
        for y in (140, 162):
            c.line([(0, y), (319, y)], "wood1")
        c.poly([(20, 124), (110, 124), (120, 150), (6, 150)], fill="cream", line="ink")
        c.line([(62, 124), (62, 150)], "mist")
        for j in range(4):
            c.line([(20, 130 + j * 5), (58, 130 + j * 5)], "blue3")
        # the mug, tall as a tower
        c.rect(240, 84, 300, 170, fill="red1", line="ink", width=2)
        c.ell(240, 78, 300, 92, fill="wood1", line="ink")
        c.ell(244, 80, 296, 90, fill="wood0")
        c.arc((286, 100, 316, 140), 270, 90, "ink", 6)
        c.arc((286, 100, 316, 140), 270, 90, "red1", 4)
        c.rect(252, 110, 268, 150, fill="red2")
        return c
    k.variant("desk", "normal", [front()], 9)

    def torso(arm=None, f=0):
        c = k.canvas()
        Y.back_hair(c, cx, cy, r, 2.2)
        Y.torso(c, cx, cy + r * 0.95, r * 2.4, 180)
        if arm == "fan":
            a = [0, 1, 2, 1][f]
            x, y = cx + 70, cy - 10 + a * 4
            Y.hand(c, x, y + 20, 16, "pinch", 0)
            c.poly([(x - 16, y - 30 + a * 3), (x + 20, y - 30 - a * 2), (x + 20, y + 10), (x - 16, y + 10)],
                   fill="blue2", line="ink")
            c.line([(x - 12, y - 24 + a * 3), (x + 16, y - 24 - a * 2)], "blue3")
        if arm == "study":
            dx = [0, 3, 6, 3][f]
            Y.hand(c, 70 + dx, 118, 16, "pinch", 20)
            c.line([(76 + dx, 118), (88 + dx, 98)], "gold1", 3)
        return c
    k.variant("torso", "normal", [torso()], 1)
    k.variant("torso", "patapata", [torso("fan", f) for f in range(4)], 1, 3, True)
    k.variant("torso", "study", [torso("study", f) for f in range(4)], 1, 5, True)

    def head():
        c = k.canvas()
        Y.head_base(c, cx, cy, r)
        return c
    k.variant("head", "normal", [head()], 2)

    def eyes(st, look=(0, 0)):
        c = k.canvas()
        Y.eyes(c, cx, cy, r, st, look)
        return c
    k.variant("eyes", "normal", blink_loop(lambda s: eyes(s)), 3, 8, True)
    k.variant("eyes", "idle", [eyes("open", (-0.6, 0.4))] * 6 + [eyes("half"), eyes("closed")] + [eyes("open")] * 6
              + [eyes("half"), eyes("closed")], 3, 8, True)
    k.variant("eyes", "down", [eyes("down")] * 8 + [eyes("closed")], 3, 8, True)
    k.variant("eyes", "closed", [eyes("closed")], 3)

    def mouth(st):
        c = k.canvas()
        Y.mouth(c, cx, cy, r, st)
        return c
    for name, st in [("normal", "shut"), ("serious", "serious"), ("angry", "angry"), ("bored", "bored")]:
        k.variant("mouth", name, [mouth(st)], 4)
        k.variant("mouth", name + "-vocal", talk_frames(k, cx, cy, r, st), 4, 4, True)
    k.variant("mouth", "sigh", [mouth("o")], 4)

    def nearhand(f):
        c = k.canvas()
        x, y = 200, 150
        c.rrect(x + 30, y - 10, 330, y + 40, 10, fill=Y.CARDI[0], line="ink")
        lift = [0, 4, 0, 0, 4, 0][f]
        Y.hand(c, x, y, 46, "rest", -80)
        c.circ(x - 26, y - 16 - lift, 6, fill=Y.SKIN[2], line="ink")
        return c
    k.variant("hand", "nearhand", [nearhand(f) for f in range(6)], 10, 4, True)

    def tonton(f):
        c = k.canvas()
        x, y = 130, 112
        up_ = [0, 6, 10, 6][f]
        Y.hand(c, x, y - up_, 18, "pinch", -10)
        c.line([(x + 4, y - up_), (x - 16, y + 14 - up_ * 1.4)], "gold1", 4)
        c.line([(x - 16, y + 14 - up_ * 1.4), (x - 19, y + 17 - up_ * 1.4)], "ink", 3)
        if f == 0:
            for a in (-0.8, 0, 0.8):
                c.line([(x - 20 + a * 6, y + 20), (x - 20 + a * 12, y + 26)], "gold2")
        return c
    k.variant("hand", "tonton", [tonton(f) for f in range(4)], 10, 3, True)
    k.none("hand", 10)

    def steam_f(f, thick):
        c = k.canvas()
        steam(c, 270, 76, f, thick)
        return c
    k.variant("steam", "thin", [steam_f(f, False) for f in range(8)], 11, 5, True)
    k.variant("steam", "thick", [steam_f(f, True) for f in range(8)], 11, 4, True)
    k.none("steam", 11)
    k.none("fx", 12)
    k.variant("fx", "sigh", [puff_frame(k, cx - 6, cy + 26, f) for f in range(6)], 12, 6, True)

    k.action("default", {"bg": "normal", "desk": "normal", "torso": "normal", "head": "normal", "eyes": "normal",
                         "mouth": "normal", "hand": "none", "steam": "none", "fx": "none"})
    for e in ("normal", "serious", "angry", "bored"):
        k.action("exp_" + e, {"mouth": e})
        k.action("exp_%s-vocal" % e, {"mouth": e + "-vocal"})
    k.action("idle", {"eyes": "idle"})
    k.action("study", {"torso": "study", "eyes": "down"})
    k.action("patapata", {"torso": "patapata"})
    k.action("nearhand", {"hand": "nearhand"})
    k.action("tonton", {"hand": "tonton"})
    k.action("steam_1", {"steam": "thin"})
    k.action("steam_2", {"steam": "thick"})
    k.action("exp_sigh", {"eyes": "closed", "mouth": "sigh", "fx": "sigh"})
    k.save()


# ------------------------------------------------------------------- desk-up

def desk_up():
    # 60 rows below the screen: the view slides in from 60 units above and
    # out again, and its bottom must stay on the screen meanwhile
    k = Cake("desk-up", 320, 240)
    cx, cy, r = 160, 96, 74

    def bg():
        c = k.canvas()
        dither_grad(c, 0, 0, 319, 179, ["dusk", "plum", "dusk"])
        dither_grad(c, 0, 180, 319, 239, ["dusk", "night"])
        c.ell(200, -60, 420, 80, fill=(232, 184, 74, 50))
        c.ell(240, -30, 350, 30, fill=(248, 222, 138, 90))
        c.ell(268, -14, 318, 10, fill=(255, 246, 222, 230))
        return c
    k.variant("bg", "normal", [bg()], 0)

    def body():
        c = k.canvas()
        Y.back_hair(c, cx, cy, r, 1.6)
        Y.torso(c, cx, cy + r * 0.92, r * 2.3, 260)
        Y.head_base(c, cx, cy, r)
        return c
    k.variant("body", "normal", [body()], 1)

    def gameover(f):
        c = k.canvas()
        t = f / 7
        hx = cx - 40 * t
        Y.back_hair(c, hx, cy, r, 1.6)
        Y.torso(c, hx, cy + r * 0.92, r * 2.3, 260)
        Y.head_base(c, hx, cy, r)
        Y.eyes(c, hx, cy, r, "closed" if f > 2 else "serious", brows="serious")
        Y.mouth(c, hx, cy, r, "serious")
        # the hand rises and curls for a flick
        hy = 220 - 120 * min(1, t * 1.4)
        Y.hand(c, 250, hy, 60, "pinch" if f > 4 else "open", -20)
        if f >= 6:
            for a in (-0.5, 0, 0.5):
                c.line([(214 + a * 20, hy - 60), (200 + a * 40, hy - 80)], "white", 3)
        return c
    k.variant("body", "gameover", [gameover(f) for f in range(8)], 1, 4, False)

    def eyes_f(st, brows=None):
        c = k.canvas()
        Y.eyes(c, cx, cy, r, st, brows=brows)
        return c
    k.variant("eyes", "normal", blink_loop(lambda s: eyes_f(s)), 3, 8, True)
    k.variant("eyes", "serious", [eyes_f("serious")] * 10 + [eyes_f("half", "serious"), eyes_f("closed", "serious")], 3, 8, True)
    k.variant("eyes", "angry", [eyes_f("angry")] * 10 + [eyes_f("closed", "angry")], 3, 8, True)
    k.variant("eyes", "bored", [eyes_f("half")] * 10 + [eyes_f("closed")], 3, 8, True)
    k.variant("eyes", "closed", [eyes_f("closed")], 3)
    k.none("eyes", 3)

    def mouth(st):
        c = k.canvas()
        Y.mouth(c, cx, cy, r, st)
        return c
    for name, st in [("normal", "shut"), ("serious", "serious"), ("angry", "angry"), ("bored", "bored")]:
        k.variant("mouth", name, [mouth(st)], 2)
        k.variant("mouth", name + "-vocal", talk_frames(k, cx, cy, r, st), 2, 4, True)
    k.variant("mouth", "sigh", [mouth("o")], 2)
    k.none("mouth", 2)

    def vein(f):
        c = k.canvas()
        x, y = cx + r * 0.85, cy - r * 0.75
        s = 7 + (f % 2) * 2
        for a in range(4):
            ang = a * math.pi / 2 + math.pi / 4
            c.line([(x + math.cos(ang) * 3, y + math.sin(ang) * 3),
                    (x + math.cos(ang) * s, y + math.sin(ang) * s)], "red1", 3)
        return c
    k.variant("fx", "angry", [vein(f) for f in range(2)], 4, 8, True)
    k.variant("fx", "sigh", [puff_frame(k, cx - 20, cy + 50, f) for f in range(6)], 4, 6, True)
    k.none("fx", 4)

    k.action("default", {"bg": "normal", "body": "normal", "eyes": "normal", "mouth": "normal", "fx": "none"})
    k.action("exp_normal", {"eyes": "normal", "mouth": "normal"})
    k.action("exp_normal-vocal", {"eyes": "normal", "mouth": "normal-vocal"})
    for e in ("serious", "angry", "bored"):
        fx = {"fx": "angry"} if e == "angry" else {}
        k.action("exp_" + e, dict({"eyes": e, "mouth": e}, **fx))
        k.action("exp_%s-vocal" % e, dict({"eyes": e, "mouth": e + "-vocal"}, **fx))
    k.action("exp_sigh", {"eyes": "closed", "mouth": "sigh", "fx": "sigh"})
    k.action("gameover", {"body": "gameover", "eyes": "none", "mouth": "none", "fx": "none"})
    k.save()


# ---------------------------------------------------------------------- open

# The survivors the heroine can hold up in the open view ("pose,...,pinch,<who>").
PINCHED = ["moko", "chio", "taki"]


def open_view():
    k = Cake("open", 320, 240)
    cx, cy, r = 160, 92, 58

    def bg():
        c = k.canvas()
        dither_grad(c, 0, 0, 319, 239, ["mist", "lilac", "mauve"])
        c.ell(120, -20, 200, 16, fill="white", line="grey2")
        c.ell(60, -60, 260, 60, fill=(255, 246, 222, 70))
        # the drawer's rim around us
        c.rect(0, 196, 319, 239, fill="wood2")
        c.rect(0, 194, 319, 197, fill="wood0")
        c.poly([(0, 0), (18, 0), (18, 196), (0, 239)], fill="wood1", line="ink")
        c.poly([(319, 0), (301, 0), (301, 196), (319, 239)], fill="wood1", line="ink")
        return c
    k.variant("bg", "normal", [bg()], 0)

    def body():
        c = k.canvas()
        Y.back_hair(c, cx, cy, r, 2.0)
        Y.torso(c, cx, cy + r * 0.9, r * 2.6, 200)
        # hair falling forward as she leans over
        for sx in (-1, 1):
            c.poly([(cx + sx * r * 0.95, cy - r * 0.2), (cx + sx * r * 1.25, cy + r * 1.5),
                    (cx + sx * r * 0.8, cy + r * 1.3)], fill=Y.HAIR[1], line="ink")
        Y.head_base(c, cx, cy, r)
        c.rect(0, 194, 319, 197, fill="wood0")
        c.rect(0, 198, 319, 239, fill="wood2")
        return c
    k.variant("body", "normal", [body()], 10)

    def eyes_f(st):
        c = k.canvas()
        Y.eyes(c, cx, cy, r, st, brows="none")
        return c
    k.variant("eyes", "normal", blink_loop(eyes_f), 30, 8, True)

    def mouth(st, brows):
        c = k.canvas()
        # brows ride with the mouth so that the expression is one layer
        by = cy - r * 0.3
        for sx in (-1, 1):
            x0, x1 = cx + sx * r * 0.22, cx + sx * r * 0.62
            if brows == "serious":
                c.line([(x0, by + r * 0.05), (x1, by - r * 0.05)], "ink", 4)
            else:
                c.arc((min(x0, x1), by - r * 0.1, max(x0, x1), by + r * 0.06), 200, 340, "ink", 3)
        Y.mouth(c, cx, cy, r, st)
        return c
    k.variant("mouth", "normal-shut", [mouth("shut", "soft")], 20)
    k.variant("mouth", "smile-shut", [mouth("smile", "soft")], 20)
    k.variant("mouth", "serious-shut", [mouth("serious", "serious")], 20)
    k.variant("mouth", "smile-vocal", [mouth(s, "soft") for s in ("smile", "talk1", "talk2", "talk1")], 20, 4, True)
    k.variant("mouth", "serious-vocal", [mouth(s, "serious") for s in ("serious", "talk1", "talk2", "talk1")], 20, 4, True)

    def rim_hands(c):
        Y.hand(c, 60, 200, 44, "rest", 180)
        Y.hand(c, 260, 200, 44, "rest", 180)

    def pose_normal():
        c = k.canvas()
        rim_hands(c)
        return c

    def peanut(c, x, y):
        """One peanut in its shell, centred on (x, y): two lobes, one outline."""
        c.ell(x - 13, y - 7, x + 1, y + 6, fill="wood3", line="ink")
        c.ell(x - 2, y - 8, x + 13, y + 5, fill="wood3", line="ink")
        c.ell(x - 6, y - 5, x + 5, y + 3, fill="wood3")
        for dx, dy in ((-8, -2), (-5, 2), (5, -3), (8, 1), (1, -5)):
            c.px(x + dx, y + dy, "wood2")

    def pose_pick():
        c = k.canvas()
        Y.hand(c, 236, 150, 44, "pinch", -20)
        # a peanut held up between thumb and finger
        peanut(c, 226, 110)
        return c

    def pose_cup():
        c = k.canvas()
        # her teacup raised to sip, steam rising
        x, y = 250, 126
        c.ell(x - 22, y - 6, x + 22, y + 6, fill="white", line="ink")
        c.poly([(x - 22, y), (x + 22, y), (x + 16, y + 30), (x - 16, y + 30)], fill="white", line="ink")
        c.ell(x - 16, y + 25, x + 16, y + 35, fill="white", line="ink")
        c.ell(x - 19, y - 4, x + 19, y + 4, fill="wood2")
        c.line([(x - 20, y + 10), (x + 20, y + 10)], "blue2", 2)
        c.arc((x + 14, y + 2, x + 34, y + 22), 270, 90, "ink", 5)
        c.arc((x + 14, y + 2, x + 34, y + 22), 270, 90, "white", 3)
        for j in range(3):
            sx = x - 10 + j * 10
            c.line([(sx, y - 10), (sx + 3, y - 16), (sx, y - 22)], "mist", 2)
        Y.hand(c, x + 4, y + 40, 44, "pinch", -10)
        return c

    def pinch(who, f):
        c = k.canvas()
        x, y = 240, 88
        sw = [-3, 0, 3, 0][f]
        # the survivor dangling by the back of her clothes
        m = Canvas(32, 48)
        fig = sv.figure(who, 32, 48)
        m.paste(fig, 0, 0)
        for sx in (-1, 1):
            m.line([(16 + sx * 4, 34), (16 + sx * (6 + (f % 2) * 4), 47)], "ink", 2)
        c.paste(m, x - 16 + sw, y + 4)
        for a in (-1, 1):
            c.line([(x + sw + a * 16, y + 14), (x + sw + a * 22, y + 8 + (f % 2) * 4)], "ink")
        Y.hand(c, x + 8, y - 10, 40, "pinch", 160)
        return c

    def cover():
        c = k.canvas()
        Y.hand(c, cx - 4, cy + r * 0.75, 44, "rest", 10)
        return c

    def wipe(f):
        c = k.canvas()
        d = [0, 4, 8, 4][f]
        c.poly([(110, 176), (200, 168), (214, 200), (104, 206)], fill="white", line="ink")
        Y.hand(c, 140 + d, 176, 36, "pinch", -10)
        Y.hand(c, 184 - d, 176, 36, "pinch", 10)
        for j in range(3):
            c.px(150 + (j * 13 + f * 5) % 40, 164 - j * 3 - f, "white")
        return c
    k.none("pose", 40)
    k.variant("pose", "normal", [pose_normal()], 40)
    k.variant("pose", "pick", [pose_pick()], 40)
    k.variant("pose", "cup", [pose_cup()], 40)
    for who in PINCHED:
        k.variant("pose", "pinch-" + who, [pinch(who, f) for f in range(4)], 40, 5, True)
    k.variant("pose", "covermouth", [cover()], 40)
    k.variant("pose", "wipehands", [wipe(f) for f in range(4)], 40, 5, True)

    def face_patch(c, eyes_st, mouth_st):
        """Paints a new face over the layers below (interrupt frames)."""
        c.ell(cx - r * 0.9, cy - r * 0.28, cx + r * 0.9, cy + r * 0.9, fill=Y.SKIN[2])
        for sx in (-1, 1):
            ex = cx + sx * r * 0.56
            c.ell(ex - r * 0.16, cy + r * 0.42, ex + r * 0.16, cy + r * 0.54, fill=(248, 160, 166, 200))
        Y.eyes(c, cx, cy, r, eyes_st, brows="none")
        Y.mouth(c, cx, cy, r, mouth_st)

    def eat(f):
        c = k.canvas()
        seq = [("open", "shut", (240, 170)), ("open", "shut", (236, 120)), ("wide", "o", (200, 40)),
               ("wide", "talk2", (170, 10)), ("closed", "talk2", (162, 130)), ("closed", "chew1", None),
               ("closed", "chew2", None), ("closed", "chew1", None), ("closed", "chew2", None),
               ("happy", "chew1", None), ("happy", "chew2", None), ("happy", "smile", None)]
        e, m, nut = seq[f]
        face_patch(c, e, m)
        if nut:
            x, y = nut
            c.ell(x - 8, y - 5, x + 4, y + 5, fill="wood3", line="ink")
            c.ell(x - 1, y - 6, x + 10, y + 4, fill="wood3", line="ink")
        if f < 2:
            Y.hand(c, 250, 186 - f * 30, 40, "pinch", -20)
        if f >= 9:
            for j in range(3):
                c.px(cx + r * 0.9 + j * 5, cy - r * 0.2 - j * 4, "gold2")
        return c
    k.variant("int", "eat", [eat(f) for f in range(12)], 50, 15, False)

    def lick(f):
        c = k.canvas()
        seq = [("open", "shut"), ("half", "lick"), ("closed", "lick"), ("closed", "lick"),
               ("angry", "angry"), ("angry", "grin"), ("half", "serious")]
        e, m = seq[f]
        face_patch(c, e, m)
        # the stamp held to her tongue
        x, y = cx + 26 - (0 if f in (1, 2, 3) else 14), cy + r * 0.62 + 4
        c.rect(x, y, x + 22, y + 26, fill="cream", line="ink")
        c.rect(x + 3, y + 3, x + 19, y + 23, fill="blue3")
        c.circ(x + 11, y + 12, 4, fill="red2")
        Y.hand(c, x + 30, y + 30, 36, "pinch", -30)
        if f in (4, 5):
            for j in range(3):
                c.line([(cx - r - 6, cy - 10 + j * 8), (cx - r - 16, cy - 14 + j * 8)], "ink", 2)
        return c
    k.variant("int", "lick", [lick(f) for f in range(7)], 50, 15, False)

    def squeeze(f):
        c = k.canvas()
        tight = f % 2 == 1
        e = "closed" if tight else ("happy" if f > 3 else "open")
        m = "grin" if tight else ("smile" if f > 3 else "shut")
        face_patch(c, e, m)
        x, y = 236, 170
        rb = 14 if tight else 22
        c.ell(x - rb, y - 24 - (22 - rb) * 0.3, x + rb, y + 4, fill="red2", line="ink")
        Y.hand(c, x, y, 46 if not tight else 42, "fist" if tight else "open", 0)
        if tight:
            for a in (-1, 0, 1):
                c.line([(x + a * 20, y - 40), (x + a * 28, y - 50)], "ink", 2)
        return c
    k.variant("int", "squeeze", [squeeze(f) for f in range(8)], 50, 30, False)
    k.none("int", 50)

    k.action("default", {"bg": "normal", "body": "normal", "eyes": "normal", "face": "normal",
                         "mouth": "normal-shut", "pose": "none", "int": "none"})
    k.action("exp-smile-shut", {"mouth": "smile-shut"})
    k.action("exp-serious-shut", {"mouth": "serious-shut"})
    k.action("exp-smile-vocal", {"mouth": "smile-vocal"})
    k.action("exp-serious-vocal", {"mouth": "serious-vocal"})
    k.action("pose-normal", {"pose": "normal"})
    k.action("pose-pick", {"pose": "pick"})
    k.action("pose-cup", {"pose": "cup"})
    for who in PINCHED:
        k.action("pose-pinch-" + who, {"pose": "pinch-" + who})
    k.action("pose-covermouth", {"pose": "covermouth"})
    k.action("pose-wipehands", {"pose": "wipehands"})
    k.action("int-lick", {"int": "lick", "pose": "none"})
    k.action("int-squeeze", {"int": "squeeze", "pose": "none"})
    k.action("int-eat", {"int": "eat", "pose": "none"})
    k.save()


def generate():
    title()
    prologue()
    desk_down()
    desk_up()
    open_view()
