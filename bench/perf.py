#!/usr/bin/env python3
"""The game's costs beside the floor's, in one run.

Window (under a private Xvfb): time from exec to the first frame, resident
memory in each scene the harness walks through, and idle CPU, for the game
(build/yorie) and for bench/floor (an empty window with the same renderer and
a moving rectangle), interleaved round by round. Headless: the prologue with
S held in build/yorie-replay, drawing every update at 1920x1080 and drawing
nothing.

usage: bench/perf.py [--build DIR] [--rounds N] [--idle SECONDS] [--only window|headless]
                     [--renderer auto|software|gpu] [--compare OTHER_BUILD_DIR]
                     [--compare-renderer auto|software|gpu]

--renderer sets RENDERER for the game (auto: the game's own choice, the
software path on a processor-drawn renderer such as Mesa's llvmpipe);
--compare-renderer runs a second game (the same build unless --compare names
another) with that setting in the same rounds, e.g. both paths side by side.

Not a test: figures depend on the machine and on what else runs. CPU figures
(user + system time) are steadier than wall-clock ones on a busy machine.
Needs Xvfb and xdotool for the window part.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICK_HZ = os.sysconf("SC_CLK_TCK")
MiB = 1024 * 1024
WIDTH, HEIGHT = 1920, 1080

SETTINGS = """{
  "Fullscreen": false,
  "Lang": "en",
  "FXVolume": 5,
  "MusicVolume": 5,
  "Resolution": "1920x1080",
  "WindowedResolution": "1920x1080"
}"""


def log(msg):
    print(msg, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- processes

class Proc:
    """A child whose output lines are collected and whose /proc is sampled."""

    def __init__(self, argv, env, cwd):
        self.lines = []
        self.first_frame_ns = None
        self.first_frame_cpu = None
        self.cond = threading.Condition()
        self.peak = 0
        self.t0 = time.monotonic_ns()
        self.p = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._sample, daemon=True).start()

    def _read(self):
        for line in self.p.stdout:
            with self.cond:
                m = re.match(r"perf: first frame (\d+)(?: cpu ([\d.]+) ms)?", line)
                if m and self.first_frame_ns is None:
                    self.first_frame_ns = int(m.group(1))
                    self.first_frame_cpu = float(m.group(2)) if m.group(2) else None
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()
        with self.cond:
            self.cond.notify_all()

    def _sample(self):
        # The kernel's high-water mark is lost when the process ends; keep
        # the last one read.
        while self.p.poll() is None:
            st = self.status()
            if st:
                self.peak = max(self.peak, st.get("VmHWM", 0))
            time.sleep(0.05)

    def alive(self):
        return self.p.poll() is None

    def status(self):
        try:
            with open(f"/proc/{self.p.pid}/status") as f:
                out = {}
                for line in f:
                    k, _, v = line.partition(":")
                    if v.strip().endswith("kB"):
                        out[k] = int(v.split()[0]) * 1024
                return out
        except OSError:
            return None

    def rss(self):
        st = self.status()
        return st["VmRSS"] if st else None

    def cpu_seconds(self):
        with open(f"/proc/{self.p.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK_HZ  # utime + stime

    def wait_for(self, pred, timeout):
        end = time.monotonic() + timeout
        with self.cond:
            while True:
                if pred(self):
                    return True
                left = end - time.monotonic()
                if left <= 0 or (not self.alive() and not pred(self)):
                    return pred(self)
                self.cond.wait(min(left, 0.2))

    def wait_line(self, pattern, timeout):
        rx = re.compile(pattern)
        return self.wait_for(lambda s: any(rx.search(l) for l in s.lines), timeout)

    def first_frame_ms(self):
        if not self.wait_for(lambda s: s.first_frame_ns is not None, 30):
            return None
        return (self.first_frame_ns - self.t0) / 1e6

    def idle_cpu(self, seconds):
        """Percent of one core used over `seconds` of doing nothing."""
        c0, t0 = self.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        c1, t1 = self.cpu_seconds(), time.monotonic()
        return 100 * (c1 - c0) / (t1 - t0)

    def stop(self):
        if self.alive():
            self.p.send_signal(signal.SIGTERM)
            try:
                self.p.wait(5)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()


class Display:
    def __init__(self):
        self.name = None
        for _ in range(50):
            n = random.randint(100, 599)
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.name = f":{n}"
                break
        self.p = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if self.xdotool("getdisplaygeometry", check=False):
                return
            time.sleep(0.1)
        raise SystemExit("Xvfb did not start")

    def env(self, renderer="auto"):
        env = dict(os.environ)
        env.update(DISPLAY=self.name, YORIE_PERF="1", SDL_AUDIODRIVER="dummy")
        env.pop("RENDERER", None)
        if renderer != "auto":
            env["RENDERER"] = renderer
        return env

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.name),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if check and r.returncode != 0:
            raise RuntimeError("xdotool " + " ".join(args) + " failed")
        return r.stdout.strip() if r.returncode == 0 else None

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.3)
        self.xdotool("click", "1")

    def close(self):
        self.p.terminate()
        self.p.wait()


# ---------------------------------------------------------------- window runs

def run_floor(disp, build, idle, renderer="auto"):
    p = Proc([os.path.join(build, "bench", "floor"), f"{WIDTH}x{HEIGHT}"], disp.env(), None)
    try:
        out = {"first frame": p.first_frame_ms(), "first frame cpu": p.first_frame_cpu}
        time.sleep(2)
        out["rss"] = p.rss()
        out["cpu"] = p.idle_cpu(idle)
        return out
    finally:
        p.stop()


def run_game(disp, build, idle, renderer="auto"):
    work = tempfile.mkdtemp(prefix="yorie-perf-")
    with open(os.path.join(work, "settings.json"), "w") as f:
        f.write(SETTINGS)
    p = Proc([os.path.join(build, "yorie")], disp.env(renderer), work)
    out = {}

    def settle(pattern, what, timeout=60):
        if not p.wait_line(pattern, timeout):
            raise RuntimeError(f"the game did not reach {what}:\n" + "\n".join(p.lines[-20:]))
        time.sleep(2)

    try:
        out["first frame"] = p.first_frame_ms()
        out["first frame cpu"] = p.first_frame_cpu
        settle(r"scene changed: launch", "the language menu")
        out["path"] = next((l.split("renderer: ", 1)[1] for l in p.lines if "renderer: " in l), "?")
        out["rss launch"] = p.rss()
        out["cpu launch"] = p.idle_cpu(idle)
        disp.click(960, 570)  # English
        p.wait_line(r"scene changed: preface", 10)
        for _ in range(3):  # warning, two logo cards
            time.sleep(1)
            disp.click(10, 10)
        settle(r"scene changed: title", "the title (after the intro)", 90)
        out["rss title"] = p.rss()
        out["cpu title"] = p.idle_cpu(idle)
        disp.click(640, 420)  # new game
        time.sleep(0.5)
        disp.click(600, 540)  # yes
        settle(r"scene changed: basic prologue", "the prologue")
        out["rss prologue"] = p.rss()
        # Through the whole prologue with S held, for the peak.
        disp.xdotool("keydown", "s")
        p.wait_line(r"scene changed: day|panic", 60)
        disp.xdotool("keyup", "s")
        out["peak"] = p.peak
        return out
    finally:
        p.stop()
        shutil.rmtree(work, ignore_errors=True)


def make_slots(build):
    """Slot 1 in day 1 (a debug quick save after its first skit), slot 2
    on night 1's intro card and slot 3 at the demo end, made with the
    headless runner from the inputs of the end-to-end tests."""
    e2e = os.path.join(ROOT, "tests", "e2e")
    env = dict(os.environ, DEBUG="noprint")
    with open(os.path.join(e2e, "day", "play.txt")) as f:
        day = [l for l in f if l.strip() and not l.startswith("#") and int(l.split()[0]) < 700]
    # The demo end's offer taken: "yes", the first slot row, the menu closed.
    demoend = ["6 click 600 540\n", "16 click 960 212\n", "26 click 10 10\n"]
    runs = (("day", "day:1", day + ["700 tap F5\n"], ["--ticks", "710"]),
            ("night", "night:1", open(os.path.join(e2e, "night", "death.txt")).readlines(),
             ["--ticks", "30000", "--until-scene", "demoend"]),
            ("demoend", "demoend", demoend, ["--ticks", "40"]))
    slots = {}
    for name, start, lines, extra in runs:
        d = tempfile.mkdtemp(prefix="yorie-perf-slot-")
        with open(os.path.join(d, "settings.json"), "w") as f:
            f.write(SETTINGS)
        with open(os.path.join(d, "input.txt"), "w") as f:
            f.writelines(lines)
        subprocess.run([os.path.join(build, "yorie-replay"), "--workdir", d, "--start", start, "--input",
                        os.path.join(d, "input.txt"), *extra], env=env, stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(d, "SavesDir", "en", "1.json")) as f:
            slots[name] = f.read()
        shutil.rmtree(d, ignore_errors=True)
    return slots


def run_day_night(disp, build, slots, idle, renderer="auto"):
    """RSS in day 1 and night 1, reached by the debug keys' slot loads (the
    window has no --start): F1 loads the day's slot, F2 the night's, F3 the
    demo end's. Idle CPU on the still screens met on the way: a day line
    fully shown, the day's menu on its save page, the night's intro card once
    its animations are done, the demo end's last card; and on the night's
    lines with the player silent (they move on by themselves)."""
    work = tempfile.mkdtemp(prefix="yorie-perf-")
    with open(os.path.join(work, "settings.json"), "w") as f:
        f.write(SETTINGS)
    os.makedirs(os.path.join(work, "SavesDir", "en"))
    for n, name in ((1, "day"), (2, "night"), (3, "demoend")):
        with open(os.path.join(work, "SavesDir", "en", f"{n}.json"), "w") as f:
            f.write(slots[name])
    env = dict(disp.env(renderer), DEBUG="noprint")
    p = Proc([os.path.join(build, "yorie")], env, work)
    out = {}

    def load(key, scene):
        disp.xdotool("key", key)
        if not p.wait_line(r"scene changed: " + scene, 30):
            raise RuntimeError(f"the {scene} slot did not load:\n" + "\n".join(p.lines[-20:]))

    try:
        if not p.wait_line(r"scene changed: launch", 60):
            raise RuntimeError("the game did not start:\n" + "\n".join(p.lines[-20:]))
        time.sleep(1)
        disp.xdotool("mousemove", "960", "900")
        load("F1", "day")
        time.sleep(4)  # the line's letters all shown
        out["cpu day line"] = p.idle_cpu(idle)
        disp.click(1740, 36)  # the header's "save": the menu on its save page
        time.sleep(2)
        out["cpu day menu"] = p.idle_cpu(idle)
        disp.click(100, 100)  # outside the panel: closed
        time.sleep(1)
        disp.xdotool("mousemove", "960", "900")
        # Through the rest of the first skits to the select: the room, the
        # footer and the characters on show.
        disp.xdotool("keydown", "s")
        time.sleep(4)
        disp.xdotool("keyup", "s")
        time.sleep(1)
        out["rss day"] = p.rss()
        load("F2", "night")
        time.sleep(4)  # the intro card's animations done
        out["cpu night card"] = p.idle_cpu(idle)
        disp.click(960, 300)  # past the intro card
        time.sleep(6)
        out["rss night"] = p.rss()
        out["cpu night lines"] = p.idle_cpu(idle)
        out["peak day night"] = p.peak
        load("F3", "demoend")
        time.sleep(1)
        disp.click(600, 540)  # "yes" to the save offer: the save page
        time.sleep(1)
        disp.click(10, 10)  # closed: the roll
        time.sleep(1)
        # The roll held (three times as fast) to near its end, then let run
        # to the last card (update 980 of the roll).
        disp.xdotool("mousedown", "1")
        time.sleep(9)
        disp.xdotool("mouseup", "1")
        time.sleep(9)
        out["cpu demoend card"] = p.idle_cpu(idle)
        return out
    finally:
        p.stop()
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------- headless runs

def replay_argv(build, work, extra):
    return [os.path.join(build, "yorie-replay"), "--workdir", work, "--start", "basic:prologue",
            "--input", os.path.join(work, "skip.txt"), "--until-scene", "day", *extra]


PERF = shutil.which("perf")


def timed(argv):
    """Wall and CPU seconds, exit status and output of a run. CPU comes from
    perf's task clock when perf is there: rusage counts in scheduler ticks."""
    stat = None
    if PERF:
        fd, stat = tempfile.mkstemp(prefix="yorie-perf-stat-")
        os.close(fd)
        argv = [PERF, "stat", "-x,", "-e", "task-clock", "-o", stat, "--", *argv]
    t0 = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    out = p.stdout.read()
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.monotonic() - t0
    cpu = ru.ru_utime + ru.ru_stime
    if stat:
        with open(stat) as f:
            for line in f:
                fields = line.split(",")
                if len(fields) > 2 and fields[2] == "task-clock" and fields[0] not in ("", "<not counted>"):
                    cpu = float(fields[0]) / 1000
        os.unlink(stat)
    return wall, cpu, os.waitstatus_to_exitcode(status), out


def prologue_ticks(build, work):
    """Updates until the prologue hands over to day 1 (or fails for want of it)."""
    _, _, code, out = timed(replay_argv(build, work, ["--ticks", "100000", "--events"]))
    m = re.search(r"^tick (\d+) scene day", out, re.M)
    if code == 0 and m:
        return int(m.group(1))
    # No day scene yet: the run ends with a fault at the prologue's end; find that tick.
    lo, hi = 1, 100000
    while lo < hi:
        mid = (lo + hi) // 2
        if timed(replay_argv(build, work, ["--ticks", str(mid)]))[2] == 0:
            lo = mid + 1
        else:
            hi = mid
    return lo


def run_headless(build, rounds):
    work = tempfile.mkdtemp(prefix="yorie-perf-")
    try:
        with open(os.path.join(work, "settings.json"), "w") as f:
            f.write(SETTINGS)
        with open(os.path.join(work, "skip.txt"), "w") as f:
            f.write("1 keydown S\n")
        ticks = prologue_ticks(build, work)
        modes = (("draw all, first update", ["--ticks", "1", "--draw", "all"]),
                 ("draw all", ["--ticks", str(ticks), "--draw", "all"]),
                 ("no drawing, first update", ["--ticks", "1"]),
                 ("no drawing", ["--ticks", str(ticks)]))
        res = {name: [] for name, _ in modes}
        for _ in range(rounds):
            for name, extra in modes:
                wall, cpu, _, _ = timed(replay_argv(build, work, extra))
                res[name].append((wall, cpu))
        return ticks, res
    finally:
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------- report

def span(values, fmt):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    lo, hi = min(values), max(values)
    return fmt.format(lo) if fmt.format(lo) == fmt.format(hi) else fmt.format(lo) + "–" + fmt.format(hi)


def table(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = []
    for n, r in enumerate(rows):
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if n == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(lines)


def window_report(floors, games, others=None):
    """Rows of floor, game and game − floor (and the same for a second build)."""
    head = ["figure", "floor", "game", "game − floor"]
    if others:
        head += ["other build", "other − floor"]
    rows = [head + ["goal"]]

    def add(name, fkey, gkey, scale, fmt, goal):
        f = [r[fkey] / scale if r.get(fkey) is not None else None for r in floors]
        row = [name, span(f, fmt)]
        for series in [games] + ([others] if others else []):
            g = [r[gkey] / scale if r.get(gkey) is not None else None for r in series]
            d = [b - a for a, b in zip(f, g) if a is not None and b is not None]
            row += [span(g, fmt), span(d, "{:+" + fmt[2:])]
        rows.append(row + [goal])

    add("exec to first frame (ms)", "first frame", "first frame", 1, "{:.0f}", "≤ +30")
    add("CPU time until the first frame (ms)", "first frame cpu", "first frame cpu", 1, "{:.0f}", "")
    # Memory goals: the GPU path beside the floor's own GL context; the
    # software path needs none, and stays at or below the floor.
    add("RSS, language menu (MiB)", "rss", "rss launch", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +8)")
    add("RSS, title (MiB)", "rss", "rss title", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("RSS, prologue (MiB)", "rss", "rss prologue", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("RSS, peak (MiB)", "rss", "peak", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("RSS, day 1 (MiB)", "rss", "rss day", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("RSS, night 1 (MiB)", "rss", "rss night", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("RSS, peak over day and night (MiB)", "rss", "peak day night", MiB, "{:.1f}", "≤ 0 (GPU: ≤ +24)")
    add("idle CPU, language menu (% of a core)", "cpu", "cpu launch", 1, "{:.1f}", "≤ +2")
    add("idle CPU, title (% of a core)", "cpu", "cpu title", 1, "{:.1f}", "≤ +3")
    add("idle CPU, day 1, a line shown (% of a core)", "cpu", "cpu day line", 1, "{:.1f}", "≤ +2")
    add("idle CPU, day 1, menu save page (% of a core)", "cpu", "cpu day menu", 1, "{:.1f}", "≤ +2")
    add("idle CPU, night 1, intro card (% of a core)", "cpu", "cpu night card", 1, "{:.1f}", "≤ +2")
    add("idle CPU, night 1, lines, no answer (% of a core)", "cpu", "cpu night lines", 1, "{:.1f}", "")
    add("idle CPU, demo end, last card (% of a core)", "cpu", "cpu demoend card", 1, "{:.1f}", "≤ +2")
    return table(rows)


def headless_report(ticks, res):
    secs = ticks / 30
    rows = [["prologue, S held (%d updates, %.1f s of play)" % (ticks, secs), "wall (s)", "CPU (s)",
             "CPU an update (ms)", "× real time (wall)", "× real time (CPU)", "goal"]]
    for mode, goal in (("draw all", "≥ 10×, ≤ 3.3 ms"), ("no drawing", "≥ 300×")):
        walls = [w for w, _ in res[mode]]
        cpus = [c for _, c in res[mode]]
        rows.append([f"1920x1080, {mode}", span(walls, "{:.3f}"), span(cpus, "{:.3f}"),
                     span([c * 1000 / ticks for c in cpus], "{:.2f}"),
                     span([secs / w for w in walls], "{:.0f}"), span([secs / c for c in cpus if c > 0], "{:.0f}"),
                     goal])
        first = [c for _, c in res[mode + ", first update"]]
        rows.append(["  start-up and the first update (--ticks 1)", span([w for w, _ in res[mode + ", first update"]], "{:.3f}"),
                     span(first, "{:.3f}"), "", "", "", ""])
        # What a longer demo tends to: the cost of an update once the scene is up.
        rest = [c - f for c, f in zip(cpus, first)]
        rows.append(["  the other updates", "", span(rest, "{:.3f}"),
                     span([c * 1000 / (ticks - 1) for c in rest], "{:.3f}"), "",
                     span([(ticks - 1) / 30 / c for c in rest if c > 0], "{:.0f}"), ""])
    return table(rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--idle", type=float, default=10, help="seconds over which idle CPU is measured")
    ap.add_argument("--only", choices=["window", "headless"])
    ap.add_argument("--compare", metavar="DIR", help="another build directory whose game runs in the same rounds")
    paths = ["auto", "software", "gpu"]
    ap.add_argument("--renderer", choices=paths, default="auto", help="RENDERER for the game")
    ap.add_argument("--compare-renderer", choices=paths,
                    help="RENDERER for the second game (the same build unless --compare names another)")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    if a.compare_renderer and not a.compare:
        a.compare = build

    if a.only != "headless":
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                raise SystemExit(f"perf.py: {tool} is missing (apt-get install xvfb xdotool)")
        slots = make_slots(build)
        disp = Display()
        floors, games, others = [], [], []
        try:
            for n in range(a.rounds):
                log(f"round {n + 1}: load average {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
                order = [("floor", run_floor, build, floors, "auto"), ("game", run_game, build, games, a.renderer)]
                if a.compare:
                    order.append(("other build", run_game, os.path.abspath(a.compare), others,
                                  a.compare_renderer or "auto"))
                if n % 2:
                    order.reverse()
                for name, fn, where, into, renderer in order:
                    log(f"round {n + 1}: {name}")
                    into.append(fn(disp, where, a.idle, renderer))
                    if fn is run_game:
                        into[-1].update(run_day_night(disp, where, slots, a.idle, renderer))
                    log("  " + json.dumps(into[-1]))
                log(f"round {n + 1} done: load average {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
        finally:
            disp.close()
        print(f"Window, {WIDTH}x{HEIGHT} under Xvfb, {a.rounds} interleaved rounds (ranges are min–max):")
        for name, series in (("game", games), ("other", others)):
            if series:
                print(f"  {name}: renderer: {series[0].get('path', '?')}")
        print()
        print(window_report(floors, games, others))
        print()

    if a.only != "window":
        log("headless runs")
        ticks, res = run_headless(build, a.rounds)
        print(f"Headless runner, {a.rounds} runs each:\n")
        print(headless_report(ticks, res))


if __name__ == "__main__":
    main()
