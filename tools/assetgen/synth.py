"""A tiny deterministic synthesiser: instruments as numpy functions, a
score renderer with a linear intro and a circular loop (so that note and
reverb tails wrap round the loop and the seam is seamless), and encoders."""
import os
import subprocess
import tempfile
import wave
import numpy as np

SR = 44100


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def env_adsr(n, a, d, s, r, sr=SR):
    a, d, r = int(a * sr), int(d * sr), int(r * sr)
    e = np.full(n + r, s, dtype=np.float64)
    a = max(1, min(a, n))
    e[:a] = np.linspace(0, 1, a, endpoint=False)
    dd = max(0, min(d, n - a))
    if dd:
        e[a:a + dd] = np.linspace(1, s, dd, endpoint=False)
    if r:
        last = e[n - 1] if n > 0 else 0
        e[n:] = last * np.linspace(1, 0, r)
    return e


def _t(n):
    return np.arange(n) / SR


# ---- instruments: f(freq, dur seconds, vel) -> mono array (may be longer than dur)

def piano(f, dur, vel):
    n = int((dur + 1.2) * SR)
    t = _t(n)
    x = np.zeros(n)
    for k, a in [(1, 1.0), (2, 0.45), (3, 0.2), (4, 0.12), (5, 0.05)]:
        x += a * np.sin(2 * np.pi * f * k * t * (1 + 0.0004 * k)) * np.exp(-t * (1.6 + k * 0.9))
    e = np.minimum(1, t / 0.004)
    cut = int(dur * SR)
    rel = np.ones(n)
    rel[cut:] = np.exp(-(t[cut:] - t[cut]) * 9)
    return x * e * rel * vel * 0.5


def felt(f, dur, vel):
    """Soft, muted piano."""
    n = int((dur + 0.8) * SR)
    t = _t(n)
    x = np.sin(2 * np.pi * f * t) + 0.25 * np.sin(4 * np.pi * f * t) * np.exp(-t * 4)
    e = np.minimum(1, t / 0.012) * np.exp(-t * 1.4)
    cut = int(dur * SR)
    e[cut:] *= np.exp(-(t[cut:] - t[cut]) * 7)
    return x * e * vel * 0.5


def musicbox(f, dur, vel):
    n = int(2.0 * SR)
    t = _t(n)
    x = (np.sin(2 * np.pi * f * t) * np.exp(-t * 2.2) + 0.35 * np.sin(2 * np.pi * f * 2.76 * t) * np.exp(-t * 6)
         + 0.15 * np.sin(2 * np.pi * f * 5.4 * t) * np.exp(-t * 10))
    return x * np.minimum(1, t / 0.002) * vel * 0.45


def pluck(f, dur, vel):
    """Marimba / ukulele-like pluck."""
    n = int((min(dur, 0.6) + 0.5) * SR)
    t = _t(n)
    x = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * f * 4 * t) * np.exp(-t * 30) + \
        0.2 * np.sin(2 * np.pi * f * 2 * t) * np.exp(-t * 8)
    return x * np.exp(-t * 6) * np.minimum(1, t / 0.002) * vel * 0.5


def pizz(f, dur, vel):
    n = int(0.5 * SR)
    t = _t(n)
    x = sum(a * np.sin(2 * np.pi * f * k * t) for k, a in [(1, 1), (2, 0.5), (3, 0.25)])
    return x * np.exp(-t * 9) * np.minimum(1, t / 0.003) * vel * 0.45


def pad(f, dur, vel):
    n = int(dur * SR)
    e = env_adsr(n, 0.6, 0.3, 0.8, 0.8)
    t = _t(len(e))
    x = np.zeros(len(e))
    for det in (-0.004, 0.0, 0.0045):
        ph = 2 * np.pi * f * (1 + det) * t
        x += np.sin(ph) + 0.3 * np.sin(2 * ph) + 0.12 * np.sin(3 * ph)
    return x * e * vel * 0.16


def bass(f, dur, vel):
    n = int(dur * SR)
    e = env_adsr(n, 0.01, 0.2, 0.6, 0.12)
    t = _t(len(e))
    x = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t)
    return x * e * vel * 0.5


def tuba(f, dur, vel):
    n = int(dur * SR)
    e = env_adsr(n, 0.04, 0.15, 0.7, 0.1)
    t = _t(len(e))
    ph = 2 * np.pi * f * t
    x = np.sin(ph) + 0.5 * np.sin(2 * ph) + 0.3 * np.sin(3 * ph) + 0.15 * np.sin(4 * ph)
    return np.tanh(x * 1.2) * e * vel * 0.35


def kick(f, dur, vel):
    n = int(0.35 * SR)
    t = _t(n)
    fr = 45 + 70 * np.exp(-t * 30)
    x = np.sin(2 * np.pi * np.cumsum(fr) / SR) * np.exp(-t * 9)
    return x * vel * 0.8


_noise = np.random.RandomState(77).uniform(-1, 1, 2 * SR)


def hat(f, dur, vel):
    n = int(0.08 * SR)
    x = _noise[:n] - np.concatenate([[0], _noise[:n - 1]])
    return x * np.exp(-_t(n) * 60) * vel * 0.15


def snare(f, dur, vel):
    n = int(0.25 * SR)
    t = _t(n)
    x = _noise[1000:1000 + n] * np.exp(-t * 18) + 0.4 * np.sin(2 * np.pi * 180 * t) * np.exp(-t * 20)
    x = np.convolve(x, np.ones(4) / 4, "same")
    return x * vel * 0.35


def timpani(f, dur, vel):
    n = int(1.2 * SR)
    t = _t(n)
    x = np.sin(2 * np.pi * f * t) + 0.5 * np.sin(2 * np.pi * f * 1.5 * t) * np.exp(-t * 3)
    x += 0.3 * _noise[:n] * np.exp(-t * 40)
    return x * np.exp(-t * 3) * vel * 0.5


def shaker(f, dur, vel):
    n = int(0.12 * SR)
    x = _noise[5000:5000 + n]
    x = x - np.concatenate([[0], x[:-1]])
    t = _t(n)
    return x * np.minimum(1, t / 0.03) * np.exp(-t * 30) * vel * 0.08


INSTR = dict(piano=piano, felt=felt, musicbox=musicbox, pluck=pluck, pizz=pizz, pad=pad, bass=bass,
             tuba=tuba, kick=kick, hat=hat, snare=snare, timpani=timpani, shaker=shaker)


class Score:
    """Notes placed in seconds; part "intro" (linear) or "loop" (circular)."""

    def __init__(self, intro, loop):
        self.intro, self.loop = intro, loop
        self.notes = []  # (part, t, instr, midi, dur, vel, pan)

    def add(self, part, t, instr, midi, dur, vel=1.0, pan=0.0):
        self.notes.append((part, t, instr, midi, dur, vel, pan))

    def _render(self, part, n, circular):
        buf = np.zeros((2, n + (0 if circular else 4 * SR)))
        for (p, t, ins, m, dur, vel, pan) in self.notes:
            if p != part:
                continue
            x = INSTR[ins](midi_hz(m) if m else 0, dur, vel)
            i0 = int(round(t * SR))
            gl, gr = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
            if circular:
                pos, k = i0 % n, 0
                while k < len(x):
                    m_ = min(len(x) - k, n - pos)
                    buf[0, pos:pos + m_] += x[k:k + m_] * gl
                    buf[1, pos:pos + m_] += x[k:k + m_] * gr
                    k += m_
                    pos = 0
            else:
                end = min(buf.shape[1], i0 + len(x))
                buf[0, i0:end] += x[:end - i0] * gl
                buf[1, i0:end] += x[:end - i0] * gr
        return buf

    def render(self, reverb=0.25, tail=1.0):
        """Returns (stereo float array, loop begin seconds, loop end seconds)."""
        ni, nl = int(round(self.intro * SR)), int(round(self.loop * SR))
        ir = _ir(1.6)
        loop = self._render("loop", nl, True)
        # circular reverb: the loop's echo wraps round its seam
        L = np.fft.rfft(loop, axis=1)
        I = np.fft.rfft(ir, n=nl)
        loop = loop + reverb * np.fft.irfft(L * I, n=nl, axis=1)
        parts = []
        if ni:
            intro = self._render("intro", ni, False)
            m = intro.shape[1] + len(ir)
            wet = np.fft.irfft(np.fft.rfft(intro, n=m, axis=1) * np.fft.rfft(ir, n=m), n=m, axis=1)[:, :intro.shape[1]]
            intro = (intro + reverb * wet)[:, :ni]
            # cross-fade the intro's end into the loop's own end, so that the
            # intro meets the loop start exactly as the loop's end does
            f = min(ni, nl, int(0.5 * SR))
            w = np.linspace(0, 1, f)
            intro[:, ni - f:] = intro[:, ni - f:] * (1 - w) + loop[:, nl - f:] * w
            parts.append(intro)
        parts.append(loop)
        parts.append(loop[:, :int(tail * SR)])  # the file runs on past the loop end, as the loop would
        out = np.concatenate(parts, axis=1)
        return out, self.intro, self.intro + self.loop


def _ir(sec):
    n = int(sec * SR)
    r = np.random.RandomState(5)
    t = _t(n)
    ir = r.uniform(-1, 1, n) * np.exp(-t * 4.0)
    ir = np.convolve(ir, np.ones(6) / 6, "same")
    ir[:int(0.02 * SR)] = 0
    return ir * 0.06


def master(x, peak=0.85):
    x = x / (np.max(np.abs(x)) + 1e-9) * 1.1
    x = np.tanh(x)
    return x / np.max(np.abs(x)) * peak


def write_wav(path, x):
    x = np.clip(x, -1, 1)
    pcm = (x.T * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def to_mp3(x, path, kbps=96):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "a.wav")
        write_wav(wav, x)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-b", str(kbps), "-q", "2", "-m", "j",
                        wav, path], check=True)


def to_ogg(x, path, q=3):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if x.ndim == 1:
        x = np.stack([x, x])
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "a.wav")
        write_wav(wav, x)
        subprocess.run(["oggenc", "-Q", "--serial", "1", "-q", str(q), "-o", path, wav], check=True)
