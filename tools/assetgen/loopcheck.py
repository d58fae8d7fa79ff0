#!/usr/bin/python3
"""Checks that every music track loops without a click: decodes the MP3 the
way the game does (mpg123, gapless, 44.1 kHz stereo s16), cuts it at the loop
points exactly as the player computes them (32-bit float seconds x bytes per
second, truncated, rounded down to whole frames), and compares the sample step
across the seam with the largest step around the loop's start and end, and
the loop start with what follows the loop end in the file.

usage: loopcheck.py [ASSET_ROOT]   (default: assets/demo next to this tool)
exit 0 when every track is seamless, 1 otherwise."""
import csv
import os
import subprocess
import sys
import numpy as np

WINDOW = 2048  # samples looked at on each side of the seam


def decode(path):
    raw = subprocess.run(["mpg123", "-q", "-s", "-r", "44100", "--stereo", "-e", "s16", path],
                         check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<i2").reshape(-1, 2).astype(np.int32)


def frames_at(seconds):
    # as the music player: float32 seconds x (rate x 4 bytes), truncated, whole 4-byte frames
    r = np.float32(44100 * 4)
    return int(np.float32(seconds) * r) // 4


def check(root):
    failures = []
    rows = list(csv.reader(open(os.path.join(root, "data/musics.csv"), encoding="utf-8")))[1:]
    for row in rows:
        d, i, _, b, e = row[:5]
        path = os.path.join(root, "musics", d, i + ".mp3")
        if not os.path.exists(path):
            failures.append("%s.%s: missing %s" % (d, i, path))
            continue
        if float(e) <= 0:
            continue
        x = decode(path)
        B, E = frames_at(float(b)), frames_at(float(e))
        if E > len(x) or B >= E:
            failures.append("%s.%s: loop %d-%d outside the %d decoded frames" % (d, i, B, E, len(x)))
            continue
        seam = np.abs(x[B] - x[E - 1]).max()
        steps = max(np.abs(np.diff(x[B:B + WINDOW], axis=0)).max(), np.abs(np.diff(x[E - WINDOW:E], axis=0)).max())
        ok = seam <= steps
        # the file runs on past the loop end as the loop would: what follows the
        # end must sound like the loop start (catches loop points off the phrase)
        n = min(4410, len(x) - E)
        drift = 0.0
        if n > 0:
            drift = np.abs(x[B:B + n] - x[E:E + n]).mean() / (np.abs(x[E:E + n]).mean() + 1)
        print("%-18s loop %8.3f-%8.3f  seam step %5d  largest nearby step %5d  drift %.3f  %s"
              % (d + "." + i, float(b), float(e), seam, steps, drift, "ok" if ok and drift <= 0.2 else "CLICK"))
        if not ok:
            failures.append("%s.%s: seam step %d > nearby %d" % (d, i, seam, steps))
        if drift > 0.2:
            failures.append("%s.%s: the loop start does not continue the loop end (drift %.2f)" % (d, i, drift))
    for f in failures:
        print("FAIL", f)
    return not failures


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "assets", "demo")
    sys.exit(0 if check(root) else 1)
