"""Ten original music loops and the loop table data/musics.csv. Every loop
point is a whole number of seconds on a bar line: exact in the 32-bit float
the player computes with, and a phrase boundary."""
import numpy as np
from px import ROOT, write
import synth
from synth import Score

MAJ = [0, 2, 4, 5, 7, 9, 11]
MIN = [0, 2, 3, 5, 7, 8, 10]
PENTA_MAJ = [0, 2, 4, 7, 9]
PENTA_MIN = [0, 3, 5, 7, 10]

CH = {"I": [0, 4, 7], "ii": [2, 5, 9], "iii": [4, 7, 11], "IV": [5, 9, 12], "V": [7, 11, 14], "vi": [9, 12, 16],
      "Imaj7": [0, 4, 7, 11], "IVmaj7": [5, 9, 12, 16], "vi7": [9, 12, 16, 19], "ii7": [2, 5, 9, 12], "V7": [7, 11, 14, 17],
      "i": [0, 3, 7], "iv": [5, 8, 12], "v": [7, 10, 14], "VI": [8, 12, 15], "VII": [10, 14, 17], "III": [3, 7, 10],
      "i7": [0, 3, 7, 10], "iv7": [5, 8, 12, 15], "VImaj7": [8, 12, 15, 19], "v7": [7, 10, 14, 17]}

RHYTHMS = {
    4: [[1, 1, 2], [2, 1, 1], [1.5, 0.5, 2], [4], [1, 1, 1, 1], [2, 2], [0.5, 0.5, 1, 2], [3, 1]],
    3: [[1, 1, 1], [2, 1], [3], [1, 2], [1.5, 0.5, 1]],
}


def melody(rng, prog, beats, key, scale, lo, hi, density=1.0):
    """A melody by 4-bar phrases A A' B A: returns (bar, beat, midi, dur) tuples."""
    def phrase(bars, start_pitch):
        out = []
        p = start_pitch
        pool = [r for r in RHYTHMS[beats] if len(r) <= 2 + density * 2]
        for b, ch in enumerate(bars):
            rh = pool[rng.randint(len(pool))]
            t = 0
            for i, d in enumerate(rh):
                cands = [key + 12 * o + c for o in range(-1, 4) for c in (CH[ch] if i == 0 else scale)]
                cands = [c for c in cands if lo <= c <= hi]
                near = sorted(cands, key=lambda c: (abs(c - p), c))[: (3 if i == 0 else 4)]
                p = near[rng.randint(len(near))]
                out.append((b, t, p, d))
                t += d
        return out
    res = []
    nb = len(prog)
    phrases = {}
    p0 = (lo + hi) // 2
    for q in range(0, nb, 4):
        bars = prog[q:q + 4]
        kind = ["A", "A2", "B", "A"][(q // 4) % 4]
        if kind == "A" and "A" in phrases and len(phrases["A"][1]) == len(bars):
            ph = phrases["A"][0]
        elif kind == "A2" and "A" in phrases:
            ph = [n for n in phrases["A"][0] if n[0] < 3] + [n for n in phrase(bars, p0) if n[0] == 3]
        else:
            ph = phrase(bars, p0)
            if kind in ("A", "B") and kind not in phrases:
                phrases[kind] = (ph, bars)
        # end each phrase on a chord root held long
        last_bar = max(n[0] for n in ph)
        ph = [n for n in ph if not (n[0] == last_bar and n[1] >= beats / 2)] + \
             [(last_bar, beats / 2, _nearest(key + CH[bars[-1]][0], p0, lo, hi), beats / 2)]
        for (b, t, p, d) in ph:
            res.append((q + b, t, p, d))
    return res


def _nearest(pc, p, lo, hi):
    c = [pc + 12 * k for k in range(-4, 5) if lo <= pc + 12 * k <= hi]
    return min(c, key=lambda x: abs(x - p)) if c else p


def song(sc, part, t0, prog, beats, spb, key, parts, rng):
    """Lays the standard parts of a song over the progression from time t0."""
    bar = beats * spb
    for b, ch in enumerate(prog):
        tb = t0 + b * bar
        notes = CH[ch]
        for name, opt in parts.items():
            if name == "pad":
                for c in notes:
                    sc.add(part, tb, "pad", key + 12 * opt["oct"] + c, bar, opt.get("vel", 0.5), opt.get("pan", 0))
            elif name == "bass":
                pat = opt.get("pat", [(0, beats)])
                for (bt, d) in pat:
                    off = 7 if (bt % 2 == 1 and opt.get("fifths")) else 0
                    sc.add(part, tb + bt * spb, opt.get("ins", "bass"), key - 24 + notes[0] + off, d * spb,
                           opt.get("vel", 0.7), 0)
            elif name == "arp":
                ins = opt.get("ins", "piano")
                step = opt.get("step", 0.5)
                seq = [notes[0], notes[1], notes[2], notes[1] + 12 if len(notes) < 4 else notes[3]]
                k = 0
                tt = 0.0
                while tt < beats - 1e-9:
                    sc.add(part, tb + tt * spb, ins, key + 12 * opt["oct"] + seq[k % len(seq)], step * spb * 1.5,
                           opt.get("vel", 0.35) * (1.15 if k == 0 else 1), opt.get("pan", -0.2))
                    k += 1
                    tt += step
            elif name == "chords":  # off-beat chord stabs
                ins = opt.get("ins", "pluck")
                for bt in opt.get("beats", [1, 3]):
                    for c in notes:
                        sc.add(part, tb + bt * spb, ins, key + 12 * opt["oct"] + c, spb * 0.5, opt.get("vel", 0.25),
                               opt.get("pan", 0.3))
            elif name == "drums":
                for (bt, ins, v) in opt["pat"]:
                    if bt < beats:
                        sc.add(part, tb + bt * spb, ins, 0, 0.1, v, 0.1 if ins == "hat" else 0)
    if "mel" in parts:
        opt = parts["mel"]
        for (b, t, p, d) in melody(rng, prog, beats, key, [key % 12 + s for s in opt.get("scale", PENTA_MAJ)],
                                   opt["lo"], opt["hi"], opt.get("density", 1.0)):
            sc.add(part, t0 + (b * beats + t) * spb, opt["ins"], p, d * spb * 0.95, opt.get("vel", 0.6),
                   opt.get("pan", 0.15))


def build(intro_bars, loop_prog, beats, bpm, key, parts, intro_parts, seed, intro_prog=None):
    spb = 60.0 / bpm
    bar = beats * spb
    intro_s = round(intro_bars * bar, 6)
    loop_s = round(len(loop_prog) * bar, 6)
    assert abs(intro_s - round(intro_s)) < 1e-9 and abs(loop_s - round(loop_s)) < 1e-9, (intro_s, loop_s)
    sc = Score(intro_s, loop_s)
    rng = np.random.RandomState(seed)
    if intro_bars:
        song(sc, "intro", 0, intro_prog or loop_prog[:intro_bars], beats, spb, key, intro_parts, rng)
    song(sc, "loop", 0, loop_prog, beats, spb, key, parts, rng)
    return sc


def rep(seq, n):
    return (seq * (n // len(seq) + 1))[:n]


def tracks():
    T = {}
    four = [(0, "kick", 0.7), (2, "kick", 0.5), (1, "snare", 0.5), (3, "snare", 0.5)]
    hats = [(x / 2, "hat", 0.5 if x % 2 == 0 else 0.3) for x in range(8)]

    # preface: room tone, a sustained pad, vinyl dust
    prog = rep(["i7", "VImaj7", "III", "VII"], 16)
    sc = build(1, prog, 4, 60, 57, {"pad": {"oct": 0, "vel": 0.5}, "bass": {"pat": [(0, 4)], "vel": 0.25}},
               {"pad": {"oct": 0, "vel": 0.4}}, 1)
    r = np.random.RandomState(3)
    for k in range(180):
        sc.add("loop", r.uniform(0, 64), "hat", 0, 0.05, r.uniform(0.05, 0.2), r.uniform(-0.6, 0.6))
    T[("preface", "noise", "Dust Under the Lamp")] = sc

    # intro: music box, curious then wondrous (3/4)
    prog = rep(["vi", "IV", "I", "V"], 16) + rep(["IV", "V", "iii", "vi", "ii", "V", "I", "I"], 16)
    sc = build(2, prog, 3, 90, 65, {"pad": {"oct": 0, "vel": 0.3}, "bass": {"ins": "pizz", "pat": [(0, 1)], "vel": 0.6},
                                    "mel": {"ins": "musicbox", "lo": 77, "hi": 93, "vel": 0.7, "density": 0.8}},
               {"pad": {"oct": 0, "vel": 0.3}}, 2)
    T[("intro", "intro", "A Door Made of Light")] = sc

    # title: calm late-night piano
    prog = rep(["Imaj7", "vi7", "IVmaj7", "V"], 12) + rep(["ii7", "V", "Imaj7", "vi7", "ii7", "IVmaj7", "V", "V"], 8)
    parts = {"arp": {"ins": "piano", "oct": -1, "vel": 0.3, "step": 0.5}, "bass": {"pat": [(0, 4)], "vel": 0.4},
             "mel": {"ins": "piano", "lo": 74, "hi": 88, "vel": 0.5, "density": 0.6}, "pad": {"oct": 0, "vel": 0.15}}
    sc = build(2, prog, 4, 80, 62, parts, {"arp": parts["arp"], "bass": parts["bass"]}, 3)
    T[("title", "title", "Homework by Lamplight")] = sc

    # prologue: sleepy morning pizzicato
    prog = rep(["I", "iii", "IV", "V"], 16) + rep(["IV", "I", "ii", "V"], 16)
    parts = {"arp": {"ins": "pizz", "oct": 0, "vel": 0.45, "step": 1}, "bass": {"ins": "pizz", "pat": [(0, 1), (2, 1)], "vel": 0.6},
             "mel": {"ins": "pluck", "lo": 79, "hi": 91, "vel": 0.5, "density": 1.0},
             "drums": {"pat": [(x / 2, "shaker", 0.6) for x in range(8)]}}
    sc = build(2, prog, 4, 120, 55, parts, {"arp": parts["arp"]}, 4)
    T[("prologue", "morning", "Five More Minutes")] = sc

    # day in the drawer: cosy and bouncy
    prog = rep(["I", "vi", "IV", "V"], 16) + rep(["IV", "V", "iii", "vi"], 8) + rep(["ii", "V", "I", "I"], 16)
    parts = {"chords": {"ins": "pluck", "oct": 0, "beats": [0.5, 1.5, 2.5, 3.5], "vel": 0.18},
             "bass": {"pat": [(0, 1), (1.5, 0.5), (2, 1), (3, 1)], "fifths": False, "vel": 0.55},
             "mel": {"ins": "pluck", "lo": 76, "hi": 91, "vel": 0.6, "density": 1.2},
             "drums": {"pat": [(0, "kick", 0.5), (2, "kick", 0.4), (1, "snare", 0.3), (3, "snare", 0.3)] +
                       [(x / 2, "hat", 0.3) for x in range(8)]}}
    sc = build(2, prog, 4, 120, 60, parts, {"chords": parts["chords"], "bass": parts["bass"]}, 5)
    T[("day", "drawer", "Life in the Second Drawer")] = sc

    # day, the giant opens the drawer: oom-pah tuba, timpani, pizzicato tune
    prog = rep(["i", "iv", "V", "i", "VI"], 30)
    parts = {"bass": {"ins": "tuba", "pat": [(0, 0.9), (1, 0.9), (2, 0.9), (3, 0.9)], "fifths": True, "vel": 0.65},
             "chords": {"ins": "pizz", "oct": 0, "beats": [1, 3], "vel": 0.3},
             "mel": {"ins": "pizz", "lo": 70, "hi": 86, "vel": 0.7, "density": 1.0, "scale": MIN},
             "drums": {"pat": [(0, "timpani", 0.5)]}, "pad": {"oct": -1, "vel": 0.12}}
    sc = build(5, prog, 4, 100, 53, parts, {"bass": parts["bass"], "drums": parts["drums"]}, 6)
    T[("day", "giant", "Footsteps from Above")] = sc

    # day, quiet: felt piano, wistful
    prog = rep(["vi", "IV", "I", "V", "vi", "IV", "ii", "V"], 16)
    parts = {"arp": {"ins": "felt", "oct": -1, "vel": 0.35, "step": 1}, "pad": {"oct": -1, "vel": 0.2},
             "mel": {"ins": "felt", "lo": 71, "hi": 84, "vel": 0.5, "density": 0.5}}
    sc = build(1, prog, 4, 60, 64, parts, {"pad": parts["pad"]}, 7)
    T[("day", "quiet", "When the Light Goes")] = sc

    # night study: slow lo-fi, warm, a little tense
    prog = rep(["i7", "iv7", "VImaj7", "v7"], 28)
    parts = {"chords": {"ins": "felt", "oct": 0, "beats": [0, 2.5], "vel": 0.3}, "bass": {"pat": [(0, 1.5), (2.5, 1.5)], "vel": 0.55},
             "mel": {"ins": "felt", "lo": 72, "hi": 84, "vel": 0.45, "density": 0.6, "scale": PENTA_MIN},
             "drums": {"pat": [(0, "kick", 0.6), (1.75, "kick", 0.4), (2.5, "kick", 0.5), (1, "snare", 0.4), (3, "snare", 0.4)] +
                       [(x / 2 + (0.08 if x % 2 else 0), "hat", 0.35 if x % 2 == 0 else 0.2) for x in range(8)]},
             "pad": {"oct": 0, "vel": 0.12}}
    sc = build(4, prog, 4, 80, 57, parts, {"chords": parts["chords"], "pad": parts["pad"]}, 8)
    T[("night", "coffee", "Chapter Four, Integrals")] = sc

    # night lullaby: tender and sparse (3/4)
    prog = rep(["I", "vi", "IV", "V", "I", "IV", "V", "I"], 32)
    parts = {"arp": {"ins": "felt", "oct": -1, "vel": 0.3, "step": 1}, "pad": {"oct": 0, "vel": 0.15},
             "mel": {"ins": "musicbox", "lo": 76, "hi": 88, "vel": 0.5, "density": 0.4}}
    sc = build(2, prog, 3, 90, 60, parts, {"arp": parts["arp"]}, 9)
    T[("night", "lullaby", "Same Time Tomorrow")] = sc

    # game over: a dark sting, then a low drone
    sc = Score(4.0, 56.0)
    for m in (33, 45, 48, 52):
        sc.add("intro", 0.0, "piano", m, 3.5, 0.9, 0)
    sc.add("intro", 0.0, "timpani", 33, 1, 1.0, 0)
    for k, m in enumerate([69, 68, 65, 64]):
        sc.add("intro", 1.0 + k * 0.6, "felt", m, 0.8, 0.5, 0.2)
    for b, ch in enumerate(rep(["i", "VI", "iv", "i", "VI", "v", "i"], 14)):
        for c in CH[ch]:
            sc.add("loop", b * 4.0, "pad", 45 + c, 4.0, 0.5, 0)
        sc.add("loop", b * 4.0, "bass", 33 + CH[ch][0] - 12 if CH[ch][0] > 5 else 33 + CH[ch][0], 4.0, 0.3, 0)
    T[("night", "dead", "Put Away")] = sc
    return T


# softer tracks sit lower
PEAK = {("preface", "noise"): 0.45, ("day", "quiet"): 0.6, ("night", "lullaby"): 0.6, ("intro", "intro"): 0.7}


def generate():
    rows = ["directory,id,name,loop_begins_at,loop_ends_at"]
    for (d, i, name), sc in tracks().items():
        x, b, e = sc.render()
        x = synth.master(x, PEAK.get((d, i), 0.85))
        synth.to_mp3(x, "%s/musics/%s/%s.mp3" % (ROOT, d, i))
        rows.append('%s,%s,"%s",%.3f,%.3f' % (d, i, name, b, e))
        print("  music %s.%s %.1f s loop %.3f-%.3f" % (d, i, x.shape[1] / synth.SR, b, e), flush=True)
    write("data/musics.csv", "\n".join(rows) + "\n")
