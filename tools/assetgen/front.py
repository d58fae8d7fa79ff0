"""Front-end and interlude pictures: preface background, game logo, studio
cards, intro pictures, night game-over art, demo-end thank-you picture and
the end cards."""
import math
import numpy as np
from PIL import Image
from px import Canvas, outline, up, save, save_frames, write, rng, C, dither_grad, draw_text, text_width, \
    font_text, font_width
import survivor as sv
import yorie as Y


def preface():
    """Quiet paper-and-dust background for the logo cards and the date card."""
    frames = []
    r = rng(21)
    motes = [(r.uniform(0, 320), r.uniform(0, 180), r.uniform(0.2, 0.6)) for _ in range(24)]
    for f in range(16):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 179, ["dusk", "night", "night"])
        for k, (x, y, v) in enumerate(motes):
            yy = (y - f * v * 2) % 180
            xx = x + math.sin(f * 0.4 + k) * 2
            c.px(xx, yy, "plum" if k % 3 else "mauve")
        frames.append(up(c, 3))
    save_frames(frames, "images/effects/preface", "preface")


def gamelogo():
    """The letters stand above the drawer and the survivors peek over its
    edge below them: no head may cover a letter, or "YORIE" misreads."""
    frames = []
    s = "YORIE"
    w = text_width(s, 6)
    x0 = (230 - w) // 2
    ty = 4                    # letters: rows ty .. ty + 41, shadow 2 below
    top, bottom = 62, 78      # the drawer
    for f in range(8):
        letters = Canvas(230, 80)
        draw_text(letters, x0 + 2, ty + 2, s, "plum", 6)
        draw_text(letters, x0, ty, s, "gold2", 6)
        # a lower band of warmer gold on the letters
        for y in range(ty + 24, ty + 42):
            for x in range(x0, x0 + w):
                if letters.img.getpixel((x, y))[:3] == (248, 222, 138):
                    letters.px(x, y, "gold1")
        # Yorie's hairclip on the "O"
        letters.poly([(x0 + 40, 3), (x0 + 55, 0), (x0 + 57, 4), (x0 + 42, 7)], fill="gold1", line="ink")
        # tiny survivors peeking over the drawer's edge, under the "RIE"
        heads = Canvas(230, 80)
        for k, who in enumerate(["rin", "moko", "taki", "chio"]):
            h = Canvas(20, 20)
            bob = 1 if (f + k * 3) % 8 < 2 else 0
            sv.back_hair(h, 10, 11, 7, who)
            sv.face(h, 10, 11, 7, who)
            sv.eyes(h, 10, 11, 7, who)
            sv.front_hair(h, 10, 11, 7, who)
            heads.paste(h, 140 + k * 17, top - 14 + bob)
        # outlined apart: a head's outline may touch a letter's, its fill never
        lo, ho = outline(letters.img), outline(heads.img)
        clash = np.argwhere((np.array(lo)[:, :, 3] > 0) & (np.array(heads.img)[:, :, 3] > 0))
        assert len(clash) == 0, "a head covers a letter of the logo at %s" % clash[0][::-1]
        c = Canvas(230, 80)
        c.paste(lo, 0, 0)
        c.paste(ho, 0, 0)
        # the drawer in front of the heads
        d = Canvas(230, 80)
        d.rect(20, top, 210, bottom, fill="wood2", line="ink")
        d.rect(20, top, 210, top + 3, fill="wood3")
        d.rect(100, top + 7, 130, top + 11, fill="gold1", line="ink")
        d.line([(20, top), (210, top)], "ink")
        c.paste(outline(d.img), 0, 0)
        # a sparkle running over the letters
        sx = x0 + (f * 22) % (w + 20) - 10
        for dd in range(-3, 4):
            c.px(sx + dd, ty + 14, "white")
            c.px(sx, ty + 14 + dd, "white")
        frames.append(up(outline(c.img), 2))
    save_frames(frames, "images/title/gamelogo", "gamelogo")


def studio_cards():
    # Brenmoor: a moor under a big moon (developer)
    c = Canvas(120, 68)
    c.circ(60, 22, 14, fill="gold2", line="gold1")
    c.poly([(0, 44), (30, 30), (55, 40), (85, 28), (120, 42), (120, 50), (0, 50)], fill="plum")
    c.poly([(0, 48), (40, 40), (80, 46), (120, 40), (120, 50), (0, 50)], fill="mauve")
    draw_text(c, (120 - text_width("BRENMOOR")) // 2, 56, "BRENMOOR", "cream")
    save(up(c, 3), "images/title/brenmoor.png")
    # Quillton: a quill over an ink pot (publisher)
    c = Canvas(120, 68)
    c.rect(48, 34, 72, 48, fill="blue0", line="cream")
    c.rect(52, 30, 68, 34, fill="blue1", line="cream")
    c.poly([(62, 32), (90, 4), (96, 6), (66, 34)], fill="cream", line="mist")
    c.line([(64, 32), (93, 5)], "grey2")
    draw_text(c, (120 - text_width("QUILLTON")) // 2, 56, "QUILLTON", "cream")
    save(up(c, 3), "images/title/quillton.png")


def lamp_room(c, seed):
    dither_grad(c, 0, 0, 319, 179, ["night", "dusk", "plum"])


def intro():
    base = "images/intro/"
    # 1: Rin asleep at a table under a lamp, a strange glow on the right (left third calm)
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 179, ["night", "night", "dusk"])
        c.rect(110, 120, 300, 126, fill="wood2", line="ink")
        c.rect(120, 126, 126, 179, fill="wood1")
        c.rect(284, 126, 290, 179, fill="wood1")
        c.poly([(130, 40), (150, 40), (160, 60), (120, 60)], fill="gold1", line="ink")
        c.line([(140, 60), (140, 118)], "grey1", 2)
        c.ell(96, 56, 194, 144, fill=(232, 184, 74, 70))
        # Rin asleep, head on the arms, in the pink hoodie
        c.rrect(176, 96, 214, 150, 10, fill="red2", line="ink")
        c.ell(150, 108, 206, 124, fill="red2", line="ink")
        c.ell(156, 92, 186, 118, fill="black", line="ink")
        c.arc((160, 94, 180, 110), 200, 290, "wood1", 2)
        for j in range(2):
            from px import draw_text as dt
            dt(c, 190 + j * 8, 80 - j * 9 - f % 2, "Z", "blue2", 1)
        g = 40 + 30 * abs(math.sin(f * 0.8))
        c.circ(270, 90, 24 + f % 2 * 2, fill=(200, 224, 244, int(g)))
        c.circ(270, 90, 10, fill=(255, 252, 244, 120))
        fr.append(c)
    save_frames(fr, base + "1", "1")
    # 2: Rin waking tiny on a vast desk, pencil like a fallen tree, mug like a tower (bottom calm)
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 90, ["dusk", "plum", "mauve"])
        c.rect(0, 90, 319, 179, fill="wood2")
        c.line([(0, 90), (319, 90)], "wood0")
        for y in (110, 140):
            c.line([(0, y), (319, y)], "wood1")
        c.poly([(0, 100), (200, 84), (204, 96), (0, 116)], fill="gold1", line="ink")
        c.poly([(200, 84), (226, 88), (204, 96)], fill="wood4", line="ink")
        c.rect(240, 10, 300, 96, fill="red1", line="ink", width=2)
        c.ell(240, 4, 300, 16, fill="wood1", line="ink")
        fig = sv.figure("rin", 10, 16).img
        if f >= 2:
            c.paste(fig, 150, 100)
        else:
            c.ell(146, 110, 162, 116, fill="red2", line="ink")
        if f == 3:
            c.text(158, 88, "?", "white")
        fr.append(c)
    save_frames(fr, base + "2", "2")
    # 3-1: Yorie's silhouette against a lamp, looking down (slides in from above)
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 179, ["gold2", "gold1", "gold0"])
        c.circ(230, 30, 30 + f % 2, fill="cream")
        c.ell(90, 10, 230, 150, fill="black")
        c.rect(60, 130, 260, 179, fill="black")
        for sx in (-1, 1):
            c.circ(160 + sx * 26, 80, 4, fill="white" if f != 2 else "black")
        fr.append(c)
    save_frames(fr, base + "3-1", "3-1")
    # 3-2: tiny Rin in the foreground looking up, frozen (transparent elsewhere)
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        c.ell(40, 150, 280, 200, fill="wood1")
        fig = Canvas(40, 64)
        fig.paste(sv.figure("rin", 40, 64), 0, 0)
        c.paste(outline(fig.img, "black"), 140, 112 + (f % 2))
        fr.append(c)
    save_frames(fr, base + "3-2", "3-2")
    # 4: a giant hand lowering, palm open, gentle
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 179, ["plum", "mauve", "lilac"])
        c.rect(0, 150, 319, 179, fill="wood2")
        Y.hand(c, 160, 40 + f * 8, 110, "open", 180)
        c.paste(sv.figure("rin", 10, 16), 155, 136)
        fr.append(c)
    save_frames(fr, base + "4", "4")
    # 5: a drawer sliding open, darkness inside
    fr = []
    for f in range(4):
        c = Canvas(320, 180)
        c.rect(0, 0, 319, 179, fill="wood2")
        for y in (60, 120):
            c.line([(0, y), (319, y)], "wood0", 2)
        d = 10 + f * 10
        c.rect(40, 60 + 4, 280, 60 + 4 + d, fill="black")
        c.rect(30, 64 + d, 290, 118 + d, fill="wood3", line="ink", width=2)
        c.rect(140, 84 + d, 180, 92 + d, fill="gold1", line="ink")
        fr.append(c)
    save_frames(fr, base + "5", "5")
    # 6: three tiny faces peeking from the drawer, waving Rin in
    fr = []
    for f in range(4):
        c = Canvas(320, 180, bg="black")
        for k, who in enumerate(["moko", "taki", "chio"]):
            h = Canvas(60, 60)
            sv.back_hair(h, 30, 30, 18, who)
            sv.face(h, 30, 30, 18, who)
            sv.eyes(h, 30, 30, 18, who, "happy" if (f + k) % 4 == 0 else "open")
            sv.front_hair(h, 30, 30, 18, who)
            sv.mouth(h, 30, 30, 18, "smile")
            c.paste(h, 70 + k * 70, 62 + (2 if (f + k) % 2 else 0))
            hx = 110 + k * 70
            c.circ(hx, 76 - (6 if (f + k) % 2 else 0), 5, fill="skin2", line="ink")
        c.rect(0, 112, 319, 179, fill="wood3")
        c.rect(0, 110, 319, 113, fill="wood0")
        fr.append(c)
    save_frames(fr, base + "6", "6")
    # 7: the drawer closing softly, a thin warm line of light, a small heart blinking
    fr = []
    for f in range(6):
        c = Canvas(320, 180, bg="black")
        gap = max(1, 12 - f * 3)
        c.rect(0, 88 - gap // 2, 319, 88 + gap // 2, fill="gold1")
        c.rect(0, 88, 319, 88, fill="gold2")
        if f % 2 == 1:
            x, y = 160, 70
            c.circ(x - 3, y, 3, fill="red2")
            c.circ(x + 3, y, 3, fill="red2")
            c.poly([(x - 6, y + 1), (x + 6, y + 1), (x, y + 8)], fill="red2")
        fr.append(c)
    save_frames(fr, base + "7", "7")


def night_death():
    # the game-over background: the dark inside of a closed box, dust falling
    fr = []
    r = rng(31)
    motes = [(r.uniform(0, 320), r.uniform(0, 180)) for _ in range(30)]
    for f in range(8):
        c = Canvas(320, 180)
        dither_grad(c, 0, 0, 319, 179, ["black", "night", "dusk"])
        for k, (x, y) in enumerate(motes):
            c.px(x, (y + f * (1 + k % 3)) % 180, "plum")
        fr.append(c)
    save_frames(fr, "images/night/death/bg", "bg")
    # the mask: darkness closing in like an iris
    fr = []
    for f in range(12):
        c = Canvas(320, 180, bg="black")
        rad = int(200 * (1 - f / 11))
        if rad > 0:
            hole = Image.new("L", (320, 180), 0)
            from PIL import ImageDraw
            ImageDraw.Draw(hole).ellipse([160 - rad, 90 - rad * 0.7, 160 + rad, 90 + rad * 0.7], fill=255)
            a = c.img.split()[3].point(lambda v: v)
            a.paste(0, (0, 0), hole)
            c.img.putalpha(a)
            # a red rim inside the closing edge
            ImageDraw.Draw(c.img).ellipse([160 - rad, 90 - rad * 0.7, 160 + rad, 90 + rad * 0.7],
                                          outline=C("red0"), width=2)
        fr.append(c)
    save_frames(fr, "images/night/death/mask", "mask")
    # the scold's balloon
    c = Canvas(230, 60)
    c.rrect(2, 2, 227, 51, 12, fill=(24, 18, 32, 220), line="cream", width=2)
    c.poly([(40, 50), (60, 50), (34, 59)], fill=(24, 18, 32, 220))
    c.line([(40, 51), (34, 59), (60, 51)], "cream", 2)
    save(c, "images/night/death/quote.png")


def thankyou():
    """The credits roll draws the thank-you line over this picture 119 units
    below its top and the game logo 207 units below (up to 230 x 80 units,
    centred): the survivors stand at the sides, the middle band stays clear
    for the line and the drawer's front has a dark plate for the logo."""
    fr = []
    sparks = [(112, 10, 0), (150, 4, 1), (172, 18, 2), (206, 8, 3), (132, 24, 1), (190, 28, 0),
              (20, 14, 2), (300, 20, 3), (104, 30, 3), (216, 22, 1)]
    for f in range(4):
        c = Canvas(320, 100)
        # sparkles over the middle, each lit on two of the four frames
        for k, (x, y, ph) in enumerate(sparks):
            lit = (f - ph) % 4
            if lit == 0:
                c.line([(x - 2, y), (x + 2, y)], "gold2")
                c.line([(x, y - 2), (x, y + 2)], "gold2")
                c.px(x, y, "cream")
            elif lit == 1:
                c.px(x, y, "gold1")
        # the drawer: ledge, front, handles, and the plate the logo sits on
        c.rect(24, 62, 296, 99, fill="wood3", line="ink", width=2)
        c.rect(24, 62, 296, 65, fill="wood4")
        c.line([(24, 62), (296, 62)], "ink", 2)
        c.rect(114, 67, 206, 97, fill="night", line="wood1", width=2)
        for hx in (54, 234):
            c.rect(hx, 78, hx + 32, 84, fill="gold1", line="ink")
        # the four survivors waving from the drawer's edge, two on each side
        for k, (who, x) in enumerate([("rin", 34), ("moko", 72), ("taki", 226), ("chio", 264)]):
            bob = 1 if (f + k) % 2 else 0
            c.paste(sv.figure(who, 22, 34), x, 28 + bob)
            hx = x + (20 if k < 2 else 2)
            hy = 36 - (4 if (f + k) % 2 else 0)
            c.circ(hx, hy, 2, fill=sv.SURVIVORS[who]["skin"][1], line="ink")
        fr.append(up(c, 3))
    save_frames(fr, "images/demoend/thankyou", "thankyou")


def endcards():
    for lang, text in [("en", "THANK YOU FOR PLAYING!"), ("ja", "あそんでくれてありがとう！"),
                       ("zh-cn", "感谢游玩！"), ("zh-tw", "感謝遊玩！")]:
        fr = []
        for f in range(2):
            c = Canvas(320, 180)
            dither_grad(c, 0, 0, 319, 179, ["dusk", "plum", "mauve"])
            c.rect(60, 100, 260, 150, fill="wood3", line="ink", width=2)
            c.rect(60, 100, 260, 104, fill="wood4")
            for k, who in enumerate(["rin", "moko", "taki", "chio"]):
                c.paste(sv.figure(who, 22, 34), 90 + k * 40, 68 + ((f + k) % 2))
            c.rect(60, 100, 260, 104, fill="wood4")
            if lang == "en":
                draw_text(c, (320 - text_width(text, 2)) // 2, 24, text, "cream", 2, shadow="ink")
            else:
                w = font_width(text, 2)
                font_text(c, (320 - w) // 2 + 1, 21, text, "ink", 2)
                font_text(c, (320 - w) // 2, 20, text, "cream", 2)
            fr.append(up(c, 6))
        save_frames(fr, "images/exhibitionend/endcard/" + lang, "endcard")


def generate():
    preface()
    gamelogo()
    studio_cards()
    intro()
    night_death()
    thankyou()
    endcards()
    write("images/counts.csv", "0,3,2\n")
