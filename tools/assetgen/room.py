"""The survivors' room inside the drawer: background, items, room figures,
the music player's display and the four "shift" frames."""
import math
from PIL import Image
from px import Canvas, outline, up, save, save_frames, rng, C, dither_grad
from look import LAYOUT, ORDER
import survivor

K = 3  # one art pixel = 3 logical units on the 960 x 540 day grid


def room_art(seed=5):
    """320 x 180 art of the open drawer seen from a few centimetres high."""
    r = rng(seed)
    c = Canvas(320, 180)
    # the giant room beyond the drawer's back edge: lamp-lit wall, blurred
    dither_grad(c, 0, 0, 319, 16, ["dusk", "plum", "mauve"])
    c.ell(220, -30, 330, 30, fill=(248, 222, 138, 90))
    c.rect(40, 2, 44, 16, fill="plum")       # a giant pencil cup, out of focus
    c.rect(34, 4, 50, 16, fill=(122, 92, 128, 160))
    # back wall of the drawer: vertical-grain planks
    c.rect(0, 17, 319, 62, fill="wood3")
    c.rect(0, 17, 319, 19, fill="wood4")
    c.rect(0, 20, 319, 20, fill="ink")
    for x in range(0, 320, 40):
        c.rect(x, 21, x, 62, fill="wood2")
    for k in range(40):
        x = r.randint(0, 320)
        y = r.randint(24, 58)
        c.line([(x, y), (x + r.randint(3, 9), y)], "wood2")
    # the floor: horizontal planks with perspective seams
    dither_grad(c, 0, 63, 319, 179, ["wood2", "wood2", "wood1"])
    c.rect(0, 62, 319, 63, fill="wood0")
    for y in [78, 96, 118, 144, 174]:
        c.line([(0, y), (319, y)], "wood1")
    for k in range(-6, 7):
        c.line([(160 + k * 30, 63), (160 + k * 70, 180)], (112, 68, 46, 120))
    # side walls
    c.poly([(0, 17), (14, 24), (14, 66), (0, 110)], fill="wood1", line="ink")
    c.poly([(319, 17), (305, 24), (305, 66), (319, 110)], fill="wood1", line="ink")
    # the gap of the drawer: a warm line of lamp light along the top
    c.rect(0, 15, 319, 16, fill="gold2")
    # a felt lining on the floor
    rug = [(60, 88), (260, 88), (296, 150), (24, 150)]
    c.poly(rug, fill="mauve")
    rr = rng(seed + 1)
    for k in range(260):
        y = rr.randint(90, 150)
        t = (y - 88) / 62
        x = rr.randint(int(60 - 36 * t) + 2, int(260 + 36 * t) - 2)
        c.px(x, y, "lilac" if k % 3 else "plum")
    for k in range(int(60), 262, 6):
        c.px(k, 90, "cream")
    c.poly(rug, line="plum")
    # a matchbox bed against the back wall (left)
    c.rect(18, 48, 52, 66, fill="red1", line="ink")
    c.rect(20, 50, 50, 56, fill="cream")
    c.rect(20, 57, 50, 64, fill="blue1")
    # thread spool table at the back middle
    c.rect(110, 44, 134, 48, fill="wood4", line="ink")
    c.rect(114, 48, 130, 62, fill="blue2", line="ink")
    for y in range(50, 61, 2):
        c.line([(115, y), (129, y)], "blue1")
    c.rect(110, 62, 134, 66, fill="wood4", line="ink")
    # a button used as a stool, a pencil stub, an eraser
    c.ell(136, 60, 150, 66, fill="red2", line="ink")
    c.px(141, 62, "ink"); c.px(145, 62, "ink")
    c.poly([(170, 58), (250, 54), (252, 60), (172, 63)], fill="gold1", line="ink")
    c.poly([(250, 54), (262, 56), (252, 60)], fill="wood4", line="ink")
    c.px(259, 57, "ink")
    c.rect(266, 46, 292, 64, fill="mist", line="ink")
    c.rect(266, 46, 292, 52, fill="blue2", line="ink")
    # a warm glow from the lamp above
    return c


def background():
    save(up(room_art(), K), "images/room/background.png")


def fit(img, w, h):
    """Upscaled art cropped (or padded) to exactly w x h logical units."""
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(img.crop((0, 0, min(w, img.width), min(h, img.height))), (0, 0))
    return out


def glow_version(art):
    """Selected look: brighter, with a gold rim outside the ink outline."""
    import numpy as np
    a = np.array(art).astype(np.float32)
    m = a[:, :, 3] > 0
    a[m, :3] = a[m, :3] * 0.7 + 255 * 0.3
    img = Image.fromarray(a.clip(0, 255).astype("uint8"))
    return outline(img, "gold2")


def item_art(name, w, h):
    c = Canvas(w, h)
    if name == "ipod":
        c.rrect(2, 2, w - 3, h - 3, 5, fill="mist", line="ink")
        c.rrect(4, 4, w - 5, h - 5, 4, line="white")
        c.rect(6, 7, w - 7, 7 + (h - 14) // 2 - 4, fill="night", line="ink")
        cy = h * 0.72
        c.circ(w / 2 - 0.5, cy, w * 0.3, fill="grey3", line="ink")
        c.circ(w / 2 - 0.5, cy, w * 0.11, fill="mist", line="ink")
        c.rect(w - 6, h - 12, w - 4, h - 8, fill="grey2")
    elif name == "stamp":  # a postage stamp with a flower
        c.rect(1, 1, w - 2, h - 2, fill="cream")
        for k in range(1, w - 1, 2):
            c.px(k, 0, "cream"); c.px(k, h - 1, "cream")
        for k in range(1, h - 1, 2):
            c.px(0, k, "cream"); c.px(w - 1, k, "cream")
        c.rect(3, 3, w - 4, h - 4, fill="blue3")
        cx, cy = w / 2, h / 2
        c.line([(cx, cy), (cx, h - 4)], "green1")
        for k in range(5):
            a = k / 5 * 6.283
            c.circ(cx + math.cos(a) * 3, cy - 2 + math.sin(a) * 3, 2, fill="red2")
        c.circ(cx, cy - 2, 1.5, fill="gold1")
        c.rect(3, h - 6, 7, h - 5, fill="blue1")
    elif name == "peanuts":  # one whole peanut in its shell
        c.ell(2, 3, 13, h - 3, fill="wood3", line="ink")
        c.ell(10, 2, w - 3, h - 4, fill="wood3", line="ink")
        c.ell(7, 5, 16, h - 6, fill="wood3")
        for (x, y) in [(5, 6), (8, 10), (14, 6), (17, 9), (20, 6), (11, 8)]:
            c.px(x, y, "wood2")
        c.line([(5, 5), (8, 4)], "wood4")
    elif name == "napkin":  # a folded paper napkin (a blanket)
        c.poly([(2, 6), (w - 3, 3), (w - 5, h - 3), (4, h - 4)], fill="white", line="ink")
        c.line([(3, h // 2), (w - 4, h // 2 - 2)], "mist")
        c.line([(w // 2, 4), (w // 2 - 1, h - 4)], "mist")
        for k in range(4, w - 5, 4):
            c.px(k, 7, "blue3")
    elif name == "tissue":  # a crumpled tissue, Taki's bed
        pts = [(3, h - 3), (5, 8), (12, 3), (18, 7), (24, 2), (31, 6), (w - 3, h - 4)]
        c.poly(pts, fill="white", line="ink")
        c.line([(10, 9), (14, h - 5)], "mist")
        c.line([(22, 8), (20, h - 5)], "mist")
        c.line([(28, 9), (30, h - 5)], "mist")
    elif name == "koma":  # a wooden shogi piece used as a table
        c.poly([(w / 2, 2), (w - 4, 6), (w - 2, h - 3), (2, h - 3), (3, 6)], fill="wood4", line="ink")
        c.line([(3, h - 5), (w - 3, h - 5)], "wood3")
        c.rect(w / 2 - 3, 7, w / 2 + 2, 8, fill="red0")
        c.rect(w / 2 - 1, 7, w / 2, 14, fill="red0")
        c.rect(w / 2 - 3, 11, w / 2 + 2, 12, fill="red0")
        c.rect(w / 2 - 3, 14, w / 2 + 2, 15, fill="red0")
    elif name == "rubberband":
        c.ell(2, 3, w - 3, h - 3, line="gold0", width=2)
        c.ell(3, 4, w - 4, h - 4, line="gold1")
        c.ell(1, 2, w - 2, h - 2, line="ink")
        c.ell(4, 5, w - 5, h - 5, line="ink")
    elif name == "cup":  # the measuring cap of a medicine bottle (a bathtub)
        c.poly([(3, 6), (w - 4, 6), (w - 7, h - 3), (6, h - 3)], fill=(200, 224, 244, 255), line="ink")
        c.ell(3, 3, w - 4, 9, fill="blue2", line="ink")
        c.ell(6, 4, w - 7, 8, fill="blue3")
        for k, y in enumerate(range(12, h - 5, 5)):
            c.line([(8, y), (12 if k % 2 else 15, y)], "blue1")
        c.line([(w - 10, 10), (w - 11, h - 6)], "white")
        for k in range(3):
            c.circ(10 + k * 6, 3 - (k % 2), 1, line="white")
    else:
        c.rrect(1, 1, w - 2, h - 2, 3, fill="lilac", line="ink")
    return c.img


def items():
    for name, (l, t, r, b) in LAYOUT["items"].items():
        w, h = r - l, b - t
        aw, ah = -(-w // K), -(-h // K)
        art = item_art(name, aw, ah)
        save(fit(up(art, K), w, h), "images/room/items/%s_normal.png" % name)
        g = Canvas(aw + 2, ah + 2)
        g.paste(art, 1, 1)
        sel = glow_version(g.img).crop((1, 1, aw + 1, ah + 1))
        save(fit(up(sel, K), w, h), "images/room/items/%s_selected.png" % name)


def display():
    l, t, r, b = LAYOUT["items"]["ipod"]
    w, h = r - l, b - t
    aw, ah = -(-w // K), -(-h // K)
    sx0, sy0, sx1, sy1 = 7, 8, aw - 8, 7 + (ah - 14) // 2 - 5

    def screen(draw):
        c = Canvas(aw, ah)
        draw(c)
        return fit(up(c, K), w, h)

    def err(col, bg):
        def d(c):
            c.rect(sx0, sy0, sx1, sy1, fill=bg)
            mx = (sx0 + sx1) // 2
            my = (sy0 + sy1) // 2
            c.poly([(mx, my - 6), (mx - 7, my + 5), (mx + 7, my + 5)], fill=col, line="ink")
            c.rect(mx, my - 2, mx, my + 1, fill="ink")
            c.px(mx, my + 3, "ink")
        return d
    save(screen(err("gold1", "dusk")), "images/room/display/error_normal.png")
    save(screen(err("gold2", "red0")), "images/room/display/error_highlighted.png")
    frames = []
    for f in range(6):
        def d(c, f=f):
            c.rect(sx0, sy0, sx1, sy1, fill="blue0")
            n = (sx1 - sx0 - 2) // 3
            for k in range(n):
                hgt = 2 + int(4 + 4 * math.sin(f * 1.3 + k * 1.7) + 3 * math.sin(f * 0.7 + k))
                hgt = max(1, min(sy1 - sy0 - 4, hgt))
                x = sx0 + 2 + k * 3
                c.rect(x, sy1 - 1 - hgt, x + 1, sy1 - 1, fill="teal" if k % 2 else "blue2")
            c.px(sx0 + 2 + (f * 2) % (sx1 - sx0 - 4), sy0 + 2, "gold2")
        frames.append(screen(d))
    save_frames(frames, "images/room/display/playing", "playing")


def sd_figures():
    for who in ORDER:
        if LAYOUT["faces"][who][0] < 0:
            continue  # the player character has no figure in the room
        l, t, r, b = LAYOUT["faces"][who]
        w, h = r - l, b - t
        aw, ah = -(-w // K), -(-h // K)
        fig = survivor.figure(who, aw, ah).img
        # a soft shadow on the floor
        sh = Canvas(aw, ah)
        sh.ell(2, ah - 4, aw - 3, ah - 1, fill=(43, 29, 42, 90))
        sh.img.alpha_composite(fig)
        save(fit(up(sh, K), w, h), "images/room/sd/%s_normal.png" % who)
        g = Canvas(aw + 2, ah + 2)
        g.paste(fig, 1, 1)
        sel = glow_version(g.img).crop((1, 1, aw + 1, ah + 1))
        save(fit(up(sel, K), w, h), "images/room/sd/%s_selected.png" % who)


def shift():
    """Four phases of the drawer being pulled open, seen from inside."""
    H = 214  # 642 logical: covers the frame drawn from y = -35 s at every resolution
    frames = []
    # 1: dark drawer, a line of light
    c = Canvas(320, H, bg="black")
    c.rect(0, 40, 319, 41, fill="gold1")
    c.rect(0, 42, 319, 42, fill="gold0")
    c.rect(0, 120, 319, 213, fill="night")
    frames.append(c)
    # 2: the gap widens, a giant fingertip on the edge
    c = Canvas(320, H, bg="black")
    dither_grad(c, 0, 30, 319, 60, ["gold2", "gold1", "wood2"])
    c.rect(0, 61, 319, 64, fill="wood0")
    c.ell(180, 10, 240, 66, fill="skin2", line="ink")
    c.ell(190, 46, 230, 64, fill="skin3", line="ink")
    c.rect(0, 120, 319, 213, fill="night")
    frames.append(c)
    # 3: half open and bright
    c = Canvas(320, H, bg="wood0")
    dither_grad(c, 0, 0, 319, 90, ["cream", "gold2", "gold1"])
    c.rect(0, 91, 319, 95, fill="wood1")
    c.rect(0, 96, 319, 213, fill="wood2")
    c.ell(120, 20, 200, 40, fill="white")
    frames.append(c)
    # 4: fully open: the ceiling lamp and Yorie far above
    c = Canvas(320, H)
    dither_grad(c, 0, 0, 319, 150, ["lilac", "mist", "cream"])
    c.ell(140, 4, 180, 18, fill="white", line="grey2")
    c.rect(158, 0, 161, 6, fill="grey1")
    import yorie as Y
    Y.back_hair(c, 160, 96, 44, 2.4)
    Y.torso(c, 160, 96 + 42, 110, 214)
    Y.head_base(c, 160, 96, 44)
    Y.eyes(c, 160, 96, 44, "open", (0, 1))
    Y.mouth(c, 160, 96, 44, "smile")
    c.rect(0, 170, 319, 213, fill="wood2")
    c.rect(0, 168, 319, 170, fill="wood0")
    frames.append(c)
    save_frames([up(f, K) for f in frames], "images/room/shift", "shift")


def generate():
    background()
    items()
    display()
    sd_figures()
    shift()
