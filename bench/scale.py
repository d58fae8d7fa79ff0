#!/usr/bin/env python3
"""How the game's costs grow with its content: the demo's tree beside trees 10
and 100 times its size (tools/scalegen/scalegen.py), measured with
build/scale_probe (start to first frame, entering day 1, peak memory, the
slot list with thirty slots holding day 1's longest backlog) and yorie-lint
(the whole tree, four languages). Prints the table of docs/performance.md
and exits 1 when, for any figure, the 100x tree costs more than 100 times the
demo's, or more than 12.5 times the 10x tree's (a fixed cost can hide a
steeper part in the first ratio). Not a test: ./test.sh does not run it.

    cmake --build build --target scale_probe yorie-lint
    python3 bench/scale.py                 # factors 1 10 100, best of 3
    python3 bench/scale.py --rounds 5 --factors 1 10 100
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Times below this are taken as this: a figure of a few microseconds is all
# noise, and a hundred times noise says nothing.
FLOOR_MS = 1.0


def probe(build, tree, work):
    os.makedirs(work, exist_ok=True)
    out = subprocess.run([os.path.join(build, "bench", "scale_probe"), tree, work], capture_output=True, text=True,
                         check=True)
    # The game's own log lines go to standard output too: keep "name value".
    pairs = (line.split() for line in out.stdout.splitlines())
    return {p[0]: float(p[1]) for p in pairs if len(p) == 2 and p[0].replace("_", "").isalpha()}


def lint_ms(build, tree):
    t = time.perf_counter()
    r = subprocess.run([os.path.join(build, "yorie-lint"), "--assets", tree], capture_output=True, text=True)
    ms = (time.perf_counter() - t) * 1000
    if r.returncode != 0:
        sys.exit(f"scale: yorie-lint found problems in the generated tree {tree}:\n{r.stdout[:2000]}")
    return ms


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--factors", type=int, nargs="+", default=[1, 10, 100])
    ap.add_argument("--rounds", type=int, default=3)
    a = ap.parse_args()
    rows = {}
    with tempfile.TemporaryDirectory() as tmp:
        for k in a.factors:
            tree = os.path.join(tmp, f"tree{k}")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools/scalegen/scalegen.py"), str(k), tree], check=True)
            best = {}
            for r in range(a.rounds):
                p = probe(a.build, tree, os.path.join(tmp, f"work{k}-{r}"))
                p["lint_ms"] = lint_ms(a.build, tree)
                for key, v in p.items():
                    best[key] = min(best.get(key, v), v)
            rows[k] = best
            print(f"{k}x: " + ", ".join(f"{key} {v:g}" for key, v in best.items()), file=sys.stderr)
    base = a.factors[0]
    figures = [("start to first frame (ms)", "start_ms", True), ("entering day 1 (ms)", "scene_ms", True),
               ("peak memory (MiB)", "rss_kib", True), ("yorie-lint, four languages (ms)", "lint_ms", True),
               ("slot list, 30 slots (ms)", "slots_ms", True), ("longest backlog of day 1 (keys)", "backlog", False),
               ("its slot file (KiB)", "slot_bytes", False)]
    prev = a.factors[-2] if len(a.factors) > 2 else base
    print("| figure | " + " | ".join(f"{k}x" for k in a.factors) + f" | {a.factors[-1]}x / {base}x | {a.factors[-1]}x / {prev}x |")
    print("|---" * (len(a.factors) + 3) + "|")
    failed = []
    for name, key, timed in figures:
        vals = [rows[k][key] for k in a.factors]
        if key == "rss_kib":
            vals = [v / 1024 for v in vals]
        if key == "slot_bytes":
            vals = [v / 1024 for v in vals]
        floor = FLOOR_MS if key.endswith("_ms") else 1e-9
        ratio = max(vals[-1], floor) / max(vals[0], floor)
        step = max(vals[-1], floor) / max(vals[-2], floor)
        print(f"| {name} | " + " | ".join(f"{v:,.1f}" for v in vals) + f" | {ratio:.1f} | {step:.1f} |")
        if timed and ratio > a.factors[-1] / base:
            failed.append(f"{name}: {ratio:.1f} times the {base}x tree's")
        # A fixed cost hides a steeper part in the first ratio: the last step
        # may not grow much faster than the content either.
        if timed and len(a.factors) > 2 and step > 1.25 * a.factors[-1] / prev:
            failed.append(f"{name}: {step:.1f} times the {prev}x tree's")
    fits = all(rows[k]["slot_fits"] == 1 for k in a.factors)
    print(f"\nday 1's longest backlog fits in a slot file at every size: {'yes' if fits else 'NO'}")
    if not fits:
        failed.append("a slot file cannot hold day 1's longest backlog")
    if failed:
        print("scale: grows faster than the content: " + "; ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
