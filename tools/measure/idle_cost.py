#!/usr/bin/env python3
"""What the game costs a machine without a GPU, measured side by side with another bubble shooter.

Runs on its own virtual X screen (Xvfb, software GL), interleaving the contenders round after round so that a
busy machine weighs on all of them alike:

  - launch to menu drawn: from the start of the process to the first screen grab that already looks like the
    settled menu (grabbed every few milliseconds, compared with the menu after a few seconds);
  - CPU of the game and the X server at the menu, in level 1 and in level 54, idle for --idle seconds, as a
    percentage of one core; resident memory of the game at the end of each;
  - for Bubble Grove, the pixels drawn per frame on each screen, from the game's own drawing statistic
    (BG_DRAW_STATS), in window areas.

  tools/measure/idle_cost.py --game build/bubblegrove [--game before=/other/bubblegrove] --peer /usr/games/frozen-bubble

The peer is started with its own command-line options only (--level N, --no-time-limit). Prints a markdown
table of medians, and writes every sample as JSON (--json FILE).
"""
import argparse
import ctypes
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
SCREEN_W, SCREEN_H = 1024, 1024

# ---- screen grabs through libX11 -----------------------------------------------------------------------


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p), ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


class Screen:
    """Grabs of the root window, sampled on a coarse grid (enough to tell a drawn screen from a blank one)."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.d)

    def grab(self, step=8):
        img = self.x.XGetImage(self.d, self.root, 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return b""
        im = img.contents
        size = im.bytes_per_line * im.height
        raw = ctypes.string_at(im.data, size)
        bpl = im.bytes_per_line
        im.destroy_image(ctypes.cast(img, ctypes.c_void_p))
        out = bytearray()
        for y in range(0, SCREEN_H, step):
            row = raw[y * bpl:(y + 1) * bpl]
            out += row[0::4 * step] + row[1::4 * step] + row[2::4 * step]
        return bytes(out)


def differing(a, b, tolerance=40):
    """Fraction of samples that differ by more than `tolerance` in a colour channel."""
    if not a or len(a) != len(b):
        return 1.0
    n = sum(1 for p, q in zip(a, b) if abs(p - q) > tolerance)
    return n / len(a)


def blank(a):
    return not a or max(a) < 16


# ---- processes ---------------------------------------------------------------------------------------------


def tree(pid):
    """The process and all its descendants."""
    kids = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            kids.setdefault(int(fields[1]), []).append(int(name))
        except OSError:
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += kids.get(p, [])
    return out


def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICK


def rss_mib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


class Xvfb:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="bg_measure_")
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


# ---- one measured run --------------------------------------------------------------------------------------


class Contender:
    def __init__(self, name, argv_menu, argv_level, env, draw_stats):
        self.name, self.argv_menu, self.argv_level, self.env, self.draw_stats = (
            name, argv_menu, argv_level, env, draw_stats)


def start(argv, env):
    return subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def launch_to_drawn(screen, argv, env, settle=5.0):
    """Seconds from the process start to the first grab that already shows the settled screen."""
    t0 = time.monotonic()
    proc = start(argv, env)
    grabs = []
    while time.monotonic() - t0 < settle:
        grabs.append((time.monotonic() - t0, screen.grab()))
    final = screen.grab()
    stop(proc)
    time.sleep(0.5)
    for t, g in grabs:
        if not blank(g) and differing(g, final) < 0.03:
            return t
    return None


def idle_run(screen, xvfb, argv, env, idle, warmup=4.0):
    """CPU of the game (its whole process tree) and of the X server over `idle` seconds, and resident memory."""
    proc = start(argv, env)
    time.sleep(warmup)
    pids = tree(proc.pid)
    g0, x0, t0 = cpu_seconds(pids), cpu_seconds([xvfb.proc.pid]), time.monotonic()
    time.sleep(idle)
    pids = tree(proc.pid)
    g1, x1, t1 = cpu_seconds(pids), cpu_seconds([xvfb.proc.pid]), time.monotonic()
    rss = rss_mib(pids)
    alive = proc.poll() is None
    stop(proc)
    time.sleep(0.5)
    span = t1 - t0
    return {"game_cpu": 100 * (g1 - g0) / span, "x_cpu": 100 * (x1 - x0) / span,
            "cpu": 100 * (g1 - g0 + x1 - x0) / span, "rss_mib": rss, "alive": alive}


def draw_stats(path):
    """Per drawn frame: window areas painted; and the share of frames drawn at all."""
    frames = drawn = 0
    areas = []
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("#"):
                    continue
                v = line.split()
                if len(v) < 5:
                    continue
                frames += 1
                if v[2] == "1":
                    drawn += 1
                    areas.append(float(v[3]) / max(float(v[4]), 1.0))
    except OSError:
        return None
    if not frames:
        return None
    areas_sorted = sorted(areas)
    return {"frames": frames, "drawn_share": drawn / frames,
            "areas_mean_drawn": statistics.mean(areas) if areas else 0.0,
            "areas_max": areas_sorted[-1] if areas else 0.0,
            "areas_per_frame": sum(areas) / frames}


# The screens of Bubble Grove by how a tool reaches them: a start scene (BG_START_SCENE) or a level, and keys.
SCREENS = [
    ("menu", {"BG_START_SCENE": "7"}, [], []),
    ("level selection", {"BG_START_SCENE": "2"}, [], []),
    ("level complete", {"BG_START_SCENE": "3"}, [], []),
    ("high scores", {"BG_START_SCENE": "4"}, [], []),
    ("end screen", {"BG_START_SCENE": "5"}, [], []),
    ("help", {"BG_START_SCENE": "6"}, [], []),
    ("level 1, tutorial page", {}, ["--level", "1"], []),
    ("level 54", {}, ["--level", "54"], []),
    ("level 54, paused", {}, ["--level", "54"], ["Escape"]),
]


def screen_pixels(binary, env, seconds=6.0):
    """Runs each screen for a few seconds with the drawing statistic on; keys are sent half way."""
    out = {}
    for name, extra_env, args, keys in SCREENS:
        with tempfile.TemporaryDirectory() as data:
            stats = os.path.join(data, "stats.txt")
            e = dict(env, BG_DRAW_STATS=stats, **extra_env)
            proc = start([binary, "--data-dir", data] + args, e)
            time.sleep(seconds / 2)
            for k in keys:
                subprocess.run(["xdotool", "key", k], env=env, stderr=subprocess.DEVNULL)
                time.sleep(0.3)
            if keys:
                # Only the frames after the keys: truncate what came before.
                open(stats, "w").close()
            time.sleep(seconds / 2)
            stop(proc)
            out[name] = draw_stats(stats)
    return out


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def fmt(v, unit=""):
    return "-" if v is None else f"{v:.1f}{unit}" if abs(v) >= 1 or v == 0 else f"{v:.3f}{unit}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", action="append", required=True,
                    help="a Bubble Grove binary, NAME=PATH to label it (repeatable)")
    ap.add_argument("--peer", default="/usr/games/frozen-bubble")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--idle", type=float, default=20.0)
    ap.add_argument("--assets", help="BG_ASSET_DIR for every Bubble Grove binary")
    ap.add_argument("--json", help="write every sample here")
    a = ap.parse_args()

    xvfb = Xvfb()
    try:
        screen = Screen(xvfb.display)
        base = dict(os.environ, DISPLAY=xvfb.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
        base.pop("WAYLAND_DISPLAY", None)
        contenders = []
        if a.peer:
            peer_env = dict(base, HOME=tempfile.mkdtemp(prefix="bg_peer_home_"))
            contenders.append(Contender(
                "peer", [a.peer, "--no-fullscreen"],
                lambda n: [a.peer, "--no-fullscreen", "--no-time-limit", "--level", str(n)], peer_env, False))
        for g in a.game:
            name, _, path = g.rpartition("=")
            name = name or "Bubble Grove"
            env = dict(base)
            if a.assets:
                env["BG_ASSET_DIR"] = a.assets
            data = tempfile.mkdtemp(prefix="bg_measure_data_")
            contenders.append(Contender(
                name, [path, "--data-dir", data],
                lambda n, path=path: [path, "--data-dir", tempfile.mkdtemp(prefix="bg_measure_data_"), "--level",
                                      str(n)], env, True))

        samples = {c.name: {"launch": [], "menu": [], "level1": [], "level54": []} for c in contenders}
        for r in range(a.rounds):
            for c in contenders:
                samples[c.name]["launch"].append(launch_to_drawn(screen, c.argv_menu, c.env))
            for c in contenders:
                samples[c.name]["menu"].append(idle_run(screen, xvfb, c.argv_menu, c.env, a.idle))
            for c in contenders:
                samples[c.name]["level1"].append(idle_run(screen, xvfb, c.argv_level(1), c.env, a.idle))
            for c in contenders:
                samples[c.name]["level54"].append(idle_run(screen, xvfb, c.argv_level(54), c.env, a.idle))
            print(f"round {r + 1} of {a.rounds} done", file=sys.stderr)

        pixels = {}
        for c in contenders:
            if c.draw_stats:
                pixels[c.name] = screen_pixels(c.argv_menu[0], c.env)

        def m(name, what, key):
            return median([s[key] for s in samples[name][what] if s]) if what != "launch" else median(
                samples[name]["launch"])

        names = [c.name for c in contenders]
        print(f"\n{a.rounds} rounds, idle {a.idle:.0f} s; medians; CPU in % of one core (game + X server)\n")
        head = "| | " + " | ".join(names) + (" | " + " | ".join(f"{n} / peer" for n in names[1:]) if a.peer else "")
        print(head + " |")
        print("|---" * (len(names) * 2 if a.peer else len(names) + 1) + "|")
        rows = [("launch to menu drawn (s)", "launch", None), ("CPU, menu idle", "menu", "cpu"),
                ("CPU, level 1 idle", "level1", "cpu"), ("CPU, level 54 idle", "level54", "cpu"),
                ("  of which X server, level 54", "level54", "x_cpu"),
                ("resident memory, menu (MiB)", "menu", "rss_mib"),
                ("resident memory, level 1 (MiB)", "level1", "rss_mib"),
                ("resident memory, level 54 (MiB)", "level54", "rss_mib")]
        for label, what, key in rows:
            vals = [m(n, what, key) for n in names]
            cells = [fmt(v) for v in vals]
            if a.peer:
                p = vals[0]
                cells += [fmt(v / p) if (v is not None and p) else "-" for v in vals[1:]]
            print(f"| {label} | " + " | ".join(cells) + " |")
        for name, screens in pixels.items():
            print(f"\n{name}: pixels drawn, in window areas\n")
            print("| screen | frames drawn | per drawn frame (mean / max) | per frame |")
            print("|---|---|---|---|")
            for s, v in screens.items():
                if v is None:
                    print(f"| {s} | - | - | - |")
                    continue
                print(f"| {s} | {100 * v['drawn_share']:.0f} % | {v['areas_mean_drawn']:.2f} / {v['areas_max']:.2f} | "
                      f"{v['areas_per_frame']:.2f} |")
        if a.json:
            with open(a.json, "w") as f:
                json.dump({"samples": samples, "pixels": pixels}, f, indent=1)
    finally:
        xvfb.close()


if __name__ == "__main__":
    main()
