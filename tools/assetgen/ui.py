"""Interface art: cursor, indicator, menu window, dialogs, icons, reply blobs,
header, footers and panels. Sizes are the logical sizes the drawers scale."""
import math
from px import Canvas, outline, up, save, save_frames, rng, C, text_width, draw_text, font_text, font_width, \
    content, LANGS


def cursor():
    # A four-pointed sparkle centred on the pointer (16x16, hot spot in the middle),
    # outlined so that it reads on light and dark pictures alike.
    def star(arm, waist, col="gold2", ring=None, glint=None):
        c = Canvas(16, 16)
        cx = cy = 7.5
        if ring:
            c.circ(cx, cy, ring, line="white")
        pts = []
        for k in range(8):
            a = k * math.pi / 4 - math.pi / 2
            rr = arm if k % 2 == 0 else waist
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        c.poly(pts, fill=col)
        img = outline(c.img, "ink")
        c2 = Canvas(16, 16)
        c2.img.alpha_composite(img)
        from PIL import ImageDraw
        c2.d = ImageDraw.Draw(c2.img)
        c2.px(7, 7, "white"); c2.px(8, 8, "white"); c2.px(7, 8, "white"); c2.px(8, 7, "white")
        if glint is not None:
            gx, gy = [(7, 3), (11, 7), (8, 11), (4, 8)][glint % 4]
            c2.px(gx, gy, "white")
        return c2.img
    normal = [star(6 + (1 if i in (3, 4, 5, 6) else 0), 2, "gold2", glint=i) for i in range(10)]
    save_frames(normal, "images/ui/cursor/normal", "normal")
    down = [star(4, 2, "gold1"), star(4, 1.5, "gold1")]
    save_frames(down, "images/ui/cursor/mousedown", "mousedown")
    upf = [star(5, 2, "gold2", ring=5), star(6, 2, "gold2", ring=6), star(7, 2, "gold2", ring=7), star(6, 2, "gold2")]
    save_frames(upf, "images/ui/cursor/mouseup", "mouseup")


def indicator():
    frames = []
    for i in range(8):
        dy = [0, 1, 2, 3, 3, 2, 1, 0][i]
        c = Canvas(16, 16)
        c.poly([(2, 4 + dy), (13, 4 + dy), (7.5, 11 + dy)], fill="gold1", line="ink")
        c.line([(4, 5 + dy), (7, 8 + dy)], "gold2")
        frames.append(c.img)
    save_frames(frames, "images/ui/indicator", "indicator")


def panel(w, h, fill="dusk", trim="gold1", alpha=240, corner=True):
    """A dark plum panel with a gold trim, drawn in 2-unit pixels."""
    c = Canvas(w, h)
    c.rect(2, 2, w - 3, h - 3, fill=C(fill, alpha))
    c.rect(0, 2, 1, h - 3, fill="ink")
    c.rect(w - 2, 2, w - 1, h - 3, fill="ink")
    c.rect(2, 0, w - 3, 1, fill="ink")
    c.rect(2, h - 2, w - 3, h - 1, fill="ink")
    c.rect(4, 4, w - 5, h - 5, line=trim, width=2)
    c.rect(8, 8, w - 9, h - 9, line=C("plum", alpha), width=2)
    if corner:
        for (x, y) in [(4, 4), (w - 12, 4), (4, h - 12), (w - 12, h - 12)]:
            c.rect(x, y, x + 7, y + 7, fill=trim)
            c.rect(x + 2, y + 2, x + 5, y + 5, fill="gold2")
    return c


def _keepsakes():
    """The menu panel's lower band (drawn in 2-unit pixels): a shelf of the
    drawer's keepsakes in plum silhouette. One flat tone and no edges to
    press, so nothing in it reads as a control."""
    c = Canvas(150, 42)
    body, rim = "plum", "mauve"
    for (x, y) in [(10, 6), (31, 12), (58, 4), (79, 14), (104, 7), (126, 13), (140, 3)]:
        c.px(x, y, rim)
    # the shelf
    c.rect(0, 38, 149, 38, fill=rim)
    c.rect(2, 39, 147, 40, fill=body)
    # spool of thread
    c.rect(4, 20, 16, 21, fill=rim)
    c.rect(6, 22, 14, 35, fill=body)
    for y in range(23, 35, 3):
        c.rect(6, y, 14, y, fill=rim)
    c.rect(4, 36, 16, 37, fill=rim)
    # thimble
    c.poly([(23, 37), (35, 37), (33, 26), (25, 26)], fill=body)
    c.rect(25, 25, 33, 25, fill=rim)
    for y in (29, 32, 35):
        for x in range(25 + (y % 2), 34, 2):
            c.px(x, y, rim)
    # a coat button
    c.circ(47, 31, 6, fill=body)
    c.circ(47, 31, 4, line=rim)
    for (x, y) in [(46, 30), (48, 30), (46, 32), (48, 32)]:
        c.px(x, y, "dusk")
    # pencil stub: eraser, ferrule, painted body, sharpened point
    c.rect(60, 32, 62, 37, fill=rim)
    c.rect(63, 32, 65, 37, fill="lilac")
    c.rect(66, 32, 88, 37, fill=body)
    c.rect(66, 34, 88, 34, fill=rim)
    c.poly([(89, 32), (96, 35), (89, 37)], fill=rim)
    c.rect(95, 35, 96, 35, fill="ink")
    # peanut
    c.ell(101, 27, 110, 37, fill=body)
    c.ell(107, 25, 117, 36, fill=body)
    for (x, y) in [(104, 31), (108, 29), (112, 30), (114, 33), (105, 34)]:
        c.px(x, y, rim)
    # matchbox bed with a sleeper under a napkin, snoring
    c.rect(122, 30, 146, 37, fill=body)
    c.rect(122, 30, 146, 30, fill=rim)
    c.circ(127, 27, 3, fill=rim)
    c.rect(131, 27, 145, 29, fill=rim)
    for (x, y) in [(131, 17), (138, 10)]:
        c.rect(x, y, x + 4, y, fill=rim)
        for k in (1, 2, 3):
            c.px(x + 4 - k, y + k, rim)
        c.rect(x, y + 4, x + 4, y + 4, fill=rim)
    return up(c, 2)


def _night_sky():
    """Moon and stars where the fifth slot row lies: seen only on the settings
    page, which has four rows (the slot boxes cover it on the other pages)."""
    c = Canvas(160, 24)
    c.circ(140, 11, 8, fill="gold0")
    c.circ(143, 8, 8, fill="dusk")
    for (x, y) in [(12, 6), (30, 16), (52, 4), (70, 13), (95, 7), (112, 18), (124, 3), (154, 21)]:
        c.px(x, y, "mauve")
    for (x, y) in [(40, 9), (84, 19), (118, 10)]:
        c.px(x, y, "lilac")
        for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
            c.px(x + dx, y + dy, "plum")
    return up(c, 2)


def menu():
    W, H = 360, 480  # panel box (300,30)-(660,510)
    bg = panel(W, H, alpha=255)
    # title underline and close icon socket
    bg.rect(20, 40, 340, 41, fill="mauve")
    bg.rrect(321, 441, 347, 467, 4, fill="plum")
    # settings page: a dark readout between the arrows of rows 1-4 (the
    # slot boxes of the save and load pages cover them), so that the grey of
    # the choices that are not current stands out as far as grey can
    for i in range(4):
        cy = 76 + 53 * i
        bg.rect(147, cy - 11, 313, cy + 12, fill="ink")
        bg.rect(149, cy - 9, 311, cy + 10, fill="black")
    bg.paste(_night_sky(), 20, 266)
    # the lower band: a gold rule under the page buttons, then the shelf
    # left of the close icon
    bg.rect(20, 380, 172, 381, fill="gold0")
    bg.rect(188, 380, 340, 381, fill="gold0")
    bg.poly([(180, 375), (186, 380), (186, 381), (180, 386), (174, 381), (174, 380)], fill="gold1")
    bg.rect(178, 379, 181, 382, fill="gold2")
    bg.paste(_keepsakes(), 14, 388)
    save(bg, "images/ui/menu/background.png")

    def slot_box(c, i, fill, line):
        y0 = 50 + 53 * i
        c.rect(20, y0 + 2, 340, y0 + 51, fill=fill, line=line, width=2)

    def page_btn(c, k, fill, line):
        x0 = 20 + 55 * k
        c.rect(x0, 335, x0 + 45, 367, fill=fill, line=line, width=2)

    for p in range(6):
        c = Canvas(W, H)
        for i in range(5):
            slot_box(c, i, "night", "plum")
        for k in range(6):
            if k == p:
                page_btn(c, k, "gold2", "gold0")
            else:
                page_btn(c, k, "plum", "mauve")
        save(c, "images/ui/menu/active/page_%d.png" % (p + 1))
    for i in range(5):
        c = Canvas(W, H)
        y0 = 50 + 53 * i
        c.rect(20, y0 + 2, 340, y0 + 51, fill=(232, 184, 74, 60), line="gold1", width=2)
        save(c, "images/ui/menu/hover/slot_%d.png" % (i + 1))
    for k in range(6):
        c = Canvas(W, H)
        x0 = 20 + 55 * k
        c.rect(x0, 335, x0 + 45, 367, fill="mauve", line="gold1", width=2)
        save(c, "images/ui/menu/hover/page_%d.png" % (k + 1))
    settings_rows(W, H)


def settings_rows(W, H):
    """Drawn over the panel on the settings page: the readouts of rows 5 and 6
    (text speed, auto-advance) like those of rows 1-4, over the night sky,
    with the moon that would peek out around the fifth taken away."""
    c = Canvas(W, H)
    c.rect(282, 270, 318, 306, fill="dusk")
    for i in (4, 5):
        cy = 76 + 53 * i
        c.rect(147, cy - 11, 313, cy + 12, fill="ink")
        c.rect(149, cy - 9, 311, cy + 10, fill="black")
    save(c, "images/ui/menu/active/settings.png")


def confirm_panels():
    save(panel(560, 200, alpha=255), "images/ui/confirm.png")
    # opaque: what lies behind a tooltip or the history must not show through
    save(panel(440, 300, alpha=255), "images/ui/popup.png")
    save(panel(560, 100, alpha=255), "images/ui/result.png")
    bl = panel(725, 540, fill="night", alpha=255)
    save(bl, "images/ui/backlog_bg.png")


def _icon(size, kind, col, bgc):
    n = size
    c = Canvas(n, n)
    c.rrect(0, 0, n - 1, n - 1, 3, fill=bgc, line="ink")
    m = n // 2
    if kind == "x":
        c.line([(5, 5), (n - 6, n - 6)], col, 3)
        c.line([(5, n - 6), (n - 6, 5)], col, 3)
    elif kind == "left":
        c.poly([(n - 4, 3), (n - 4, n - 4), (3, m)], fill=col)
    elif kind == "right":
        c.poly([(3, 3), (3, n - 4), (n - 4, m)], fill=col)
    elif kind == "skip":
        c.poly([(4, 5), (4, n - 6), (m, m)], fill=col)
        c.poly([(m, 5), (m, n - 6), (n - 4, m)], fill=col)
    elif kind == "backlog":
        for k in range(3):
            y = 5 + k * 4
            c.rect(5, y, n - 6, y + 1, fill=col)
        c.rect(5, 17, 11, 18, fill=col)
    return c


def icons():
    for name, size in [("backlog", 21), ("skip", 21), ("x", 21), ("left", 14), ("right", 14)]:
        save(_icon(size, name, "grey3", "plum"), "images/ui/day/%s.png" % name)
        frames = []
        for i, (col, bgc) in enumerate([("white", "mauve"), ("gold2", "mauve"), ("gold1", "lilac"), ("gold2", "mauve")]):
            frames.append(_icon(size, name, col, bgc).img)
        save_frames(frames, "images/ui/day/%s_hover" % name, name + "_hover")
    # night skip button: 14x14 drawn at 2x (28x28 hit box)
    for state, col, bgc in [("normal", "grey3", "plum"), ("highlighted", "gold2", "mauve"), ("invalid", "grey1", "dusk")]:
        c = Canvas(14, 14)
        c.rrect(0, 0, 13, 13, 2, fill=bgc, line="ink")
        c.poly([(3, 3), (3, 10), (7, 6.5)], fill=col)
        c.poly([(7, 3), (7, 10), (11, 6.5)], fill=col)
        save(c, "images/ui/skip_icon_%s.png" % state)


def blob(w, h, body, rim, seed, n=8, alpha=235):
    """Wobbling ink blob frames (reply and button backgrounds)."""
    r = rng(seed)
    phases = r.uniform(0, 2 * math.pi, 7)
    frames = []
    for f in range(n):
        t = f / n * 2 * math.pi
        c = Canvas(w, h)
        cx, cy = w / 2, h / 2
        pts = []
        for k in range(48):
            a = k / 48 * 2 * math.pi
            wob = 1 + 0.05 * math.sin(3 * a + t + phases[0]) + 0.04 * math.sin(5 * a - t + phases[1])
            x = cx + math.cos(a) * (w / 2 - 3) * wob ** 0.5 * (0.98 if abs(math.cos(a)) > 0.3 else 1)
            y = cy + math.sin(a) * (h / 2 - 3) * wob
            pts.append((max(1, min(w - 2, x)), max(1, min(h - 2, y))))
        c.poly(pts, fill=C(body, alpha))
        img = outline(c.img, rim)
        c2 = Canvas(w, h)
        c2.img = img
        from PIL import ImageDraw
        c2.d = ImageDraw.Draw(c2.img)
        # sparkles drifting at the two ends, clear of the text in the middle
        for k in range(3):
            a = t + phases[2 + k] + k * 2
            x = cx + (1 if k % 2 == 0 else -1) * w * (0.39 + 0.03 * math.cos(a))
            y = cy + math.sin(a * 2) * h * 0.14
            c2.px(round(x), round(y), rim)
        frames.append(c2.img)
    return frames


def blobs():
    save_frames(blob(150, 50, "grey0", "grey2", 11), "images/effects/candidate/gray", "gray")
    save_frames(blob(120, 60, "night", "mauve", 12), "images/effects/candidate/black", "black")


def header():
    c = Canvas(960, 60)
    c.rect(0, 0, 959, 53, fill=C("night", 235))
    c.rect(0, 54, 959, 55, fill="gold0")
    c.rect(0, 56, 959, 57, fill="ink")
    for x in range(0, 960, 24):
        c.rect(x + 10, 50, x + 13, 51, fill="plum")
    # button sockets on the right
    for (l, t, r, b) in [(834, 6, 899, 29), (896, 6, 954, 29), (834, 31, 899, 54), (896, 31, 954, 54)]:
        pass
    c.rect(828, 6, 829, 50, fill="plum")
    save(c, "images/room/header.png")


def footers():
    """The dialogue band over the room, with a slow shimmer on its trim. The
    band is opaque (the room must not draw a box of its own through it) and
    holds a plain panel for the dialogue: the speaker's name, two full rows
    of text with their descenders and the "next" indicator, as the day
    drawer places them (rows from y 405, or 445 in the open phase; names
    80 units left of the text; the indicator at y 500-516, 65 units right of
    the text column). The icons on the right stay on the band."""
    def footer(top, panel, n):
        frames = []
        for f in range(n):
            c = Canvas(960, 540)
            c.rect(0, top, 959, 539, fill="night")
            c.rect(0, top, 959, top + 1, fill="gold0")
            c.rect(0, top + 2, 959, top + 3, fill="ink")
            x = int((f / n) * 1080) - 60
            c.rect(max(0, x), top, min(959, x + 40), top + 1, fill="gold2")
            c.rect(max(0, x + 10), top, min(959, x + 24), top + 1, fill="white")
            l, t, r, b = panel
            c.rect(l, t, r, b, fill="dusk", line="plum")
            for (cx, cy) in [(l, t), (r, t), (l, b), (r, b)]:
                c.px(cx, cy, "ink")
            # small dotted rail at the bottom
            for k in range(0, 960, 16):
                if (k // 16 + f) % 4 == 0:
                    c.rect(k, 533, k + 3, 534, fill="plum")
            frames.append(c.img)
        return frames
    save_frames(footer(392, (128, 398, 840, 528), 12), "images/room/footer/normal", "normal")
    save_frames(footer(432, (88, 437, 872, 528), 12), "images/room/footer/opened", "opened")


def discarded():
    """The game-over stamp, with the words of gameover.discarded: the English
    one in images/ui, each other language's in images/ui/<lang>."""
    for lang in LANGS:
        words = {(r[0], r[1]): r[2] for r in content(lang, "ui.csv") if len(r) > 2}[("gameover", "discarded")]
        c = Canvas(284, 60)
        c.poly([(6, 8), (278, 4), (280, 52), (4, 56)], fill="paper")
        c.poly([(6, 8), (278, 4), (280, 52), (4, 56)], line="ink")
        for x in range(8, 276, 12):
            c.px(x, 54 - (x % 3), "wood3")
        if lang == "en":
            w = text_width(words, 4)
            draw_text(c, (284 - w) // 2, 16, words, "red1", 4, shadow="red0")
        else:
            w = font_width(words, 3)
            font_text(c, (284 - w) // 2, 9, words, "red1", 3, shadow="red0")
        c.line([(14, 48), (270, 44)], "red0", 2)
        save(outline(c.img), "images/ui/%sdiscarded.png" % ("" if lang == "en" else lang + "/"))


def bubble():
    c = Canvas(40, 32)
    c.ell(1, 1, 38, 23, fill="white", line="ink")
    c.poly([(12, 21), (20, 21), (12, 30)], fill="white")
    c.line([(12, 22), (12, 30), (20, 22)], "ink")
    for k in range(3):
        c.rect(11 + k * 7, 11, 13 + k * 7, 13, fill="ink")
    save(c, "images/room/bubbles/normal.png")


def generate():
    cursor()
    indicator()
    menu()
    confirm_panels()
    icons()
    blobs()
    header()
    footers()
    discarded()
    bubble()
