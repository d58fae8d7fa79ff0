"""Sound effects (Ogg Vorbis, 44.1 kHz stereo): interface blips, the two
voices, the stress-ball squeeze and one gulp per day."""
import numpy as np
from px import ROOT
import synth
from synth import SR


def t_(sec):
    return np.arange(int(sec * SR)) / SR


def fade(x, a=0.003, r=0.01):
    n = len(x)
    e = np.ones(n)
    na, nr = int(a * SR), int(r * SR)
    e[:na] = np.linspace(0, 1, na)
    e[n - nr:] = np.linspace(1, 0, nr)
    return x * e


def blip(f0, f1, sec, harm=0.3, decay=20):
    t = t_(sec)
    f = np.linspace(f0, f1, len(t))
    ph = 2 * np.pi * np.cumsum(f) / SR
    x = np.sin(ph) + harm * np.sin(2 * ph)
    return fade(x * np.exp(-t * decay))


def save(x, rel, gain=0.7):
    x = x / (np.max(np.abs(x)) + 1e-9) * gain
    synth.to_ogg(np.stack([x, x]), "%s/%s" % (ROOT, rel))


def squeeze():
    t = t_(1.3)
    r = np.random.RandomState(11)
    # a rubbery squeak: a wobbling pitch that rises while the ball is pressed
    f = 520 + 380 * np.sin(np.pi * np.minimum(1, t / 0.9)) + 40 * np.sin(2 * np.pi * 17 * t)
    ph = 2 * np.pi * np.cumsum(f) / SR
    sq = (np.sin(ph) + 0.4 * np.sin(2 * ph) + 0.2 * np.sin(3 * ph)) * np.minimum(1, t / 0.05)
    sq *= np.clip((0.95 - t) / 0.15, 0, 1)
    # creak: sparse clicks, low-passed
    cr = np.zeros(len(t))
    for k in range(40):
        i = r.randint(0, len(t) - 200)
        cr[i:i + 120] += r.uniform(-1, 1, 120) * np.exp(-np.arange(120) / 20)
    cr = np.convolve(cr, np.ones(8) / 8, "same")
    x = 0.6 * sq + 0.5 * cr
    return fade(x, 0.005, 0.05)


def swallow(day):
    r = np.random.RandomState(100 + day)
    sec = 1.1
    t = t_(sec)
    base = 110 * (1 + 0.04 * (day - 4))
    x = np.zeros(len(t))
    # two big gulps: a falling resonant "glug" each
    for k, t0 in enumerate([0.05, 0.5 + 0.03 * day % 0.2]):
        i0 = int(t0 * SR)
        tt = t_(0.35)
        f = base * (1.8 - 0.9 * tt / 0.35)
        ph = 2 * np.pi * np.cumsum(f) / SR
        g = (np.sin(ph) + 0.5 * np.sin(2.01 * ph)) * np.exp(-tt * 9) * np.minimum(1, tt / 0.01)
        n = min(len(g), len(x) - i0)
        x[i0:i0 + n] += g[:n] * (1 - 0.2 * k)
    # a little liquid bubbling
    for k in range(6):
        i0 = int(r.uniform(0.1, 0.9) * SR)
        tt = t_(0.04)
        b = np.sin(2 * np.pi * r.uniform(600, 1100) * (1 + tt * 8) * tt) * np.exp(-tt * 90)
        x[i0:i0 + len(b)] += 0.25 * b
    return fade(x, 0.004, 0.08)


def generate():
    save(blip(1300, 1500, 0.07, 0.2, 40), "fx/ui_hover.ogg", 0.45)
    a = blip(880, 880, 0.12, 0.3, 18)
    b = blip(1320, 1320, 0.25, 0.3, 12)
    x = np.zeros(int(0.34 * SR))
    x[:len(a)] += a
    x[int(0.08 * SR):int(0.08 * SR) + len(b)] += b
    save(x, "fx/ui_submit.ogg", 0.55)
    save(blip(240, 200, 0.09, 0.6, 25), "fx/yorie_voice.ogg", 0.5)
    save(blip(1400, 1700, 0.045, 0.2, 50), "fx/survivor_voice.ogg", 0.4)
    save(squeeze(), "fx/squeeze.ogg", 0.7)
    for d in range(1, 8):
        save(swallow(d), "fx/swallow/swallow_%d.ogg" % d, 0.8)
