#!/usr/bin/env python3
"""Compares screenshots in pairs: DESKTOP WEB [DESKTOP WEB ...].

The desktop runner draws with our software screen; the page draws the same
draw list through WebGL (nearest sampling at the game's own size). They must
be the same pixels; a difference is reported by its share and size.
"""
import sys

import numpy as np
from PIL import Image

MAX_STEP = 8  # reported: a rounding step versus a wrong picture


def main(args):
    bad = False
    for desktop, web in zip(args[::2], args[1::2]):
        a = np.asarray(Image.open(desktop).convert('RGB'), dtype=np.int16)
        b = np.asarray(Image.open(web).convert('RGB'), dtype=np.int16)
        if a.shape != b.shape:
            print(f'  {web}: {b.shape[1]}x{b.shape[0]}, the desktop {a.shape[1]}x{a.shape[0]}')
            bad = True
            continue
        diff = np.abs(a - b).max(axis=2)
        share = float((diff > 0).mean())
        far = int((diff > MAX_STEP).sum())
        print(f'  {web}: {share * 100:.3f}% of the pixels differ, the most by {int(diff.max())}, {far} by more than {MAX_STEP}')
        if share > 0:
            bad = True
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
