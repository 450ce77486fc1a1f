#!/usr/bin/env python3
"""What the game costs a machine without a GPU, measured side by side with another bubble shooter.

Runs on its own virtual X screen (Xvfb, software GL), interleaving the contenders round after round so that a
busy machine weighs on all of them alike:

  - launch to menu drawn and launch to menu settled, from the start of the process, on screen grabs taken every
    few milliseconds and compared, on a coarse grid, with the menu as it stands after a few seconds (the settled
    menu). Only the game's window counts: the part of the screen that the settled menu changed from the empty
    screen before the launch.
      drawn:   the first grab that shows the menu screen: at least DRAWN_SHARE of the window's samples already as
               in the settled menu, and almost none (at most UNPAINTED_SHARE) still as the empty screen was, so
               that a window still blank, half painted or showing a loading picture does not count, while a menu
               whose buttons are still growing into place (or its title still fading in) does;
      settled: the first grab that already looks like the settled menu (at most 3 % of the whole screen's
               samples differ), after which only the menu's idle motion changes it;
  - CPU of the game and the X server at the menu, in level 1 and in level 54, idle for --idle seconds, as a
    percentage of one core; resident memory of the game at the end of each;
  - for Bubble Grove, the pixels drawn per frame on each screen, from the game's own drawing statistic
    (BG_DRAW_STATS), in window areas.

  tools/measure/idle_cost.py --game build/bubblegrove [--game before=/other/bubblegrove] --peer /usr/games/frozen-bubble

The peer is started with its own command-line options only (--level N, --no-time-limit). Prints a markdown
table of medians, and writes every sample as JSON (--json FILE). --shots DIR adds one launch of each contender
outside the measured rounds and saves its grabs around both moments as PNG (--launch-only skips the idle runs).
"""
import argparse
import ctypes
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import struct
import zlib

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

    def raw(self):
        """The whole screen as 32-bit pixels (B, G, R, pad), and its bytes per line."""
        img = self.x.XGetImage(self.d, self.root, 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return b"", 0
        im = img.contents
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        bpl = im.bytes_per_line
        im.destroy_image(ctypes.cast(img, ctypes.c_void_p))
        return raw, bpl

    def grab(self, step=8, keep=None):
        """Samples every `step` pixels, channel planes per row (B..., G..., R...); with `keep`, the whole grab
        is also appended to it, compressed, for pictures()."""
        raw, bpl = self.raw()
        if not raw:
            return b""
        if keep is not None:
            keep.append((bpl, zlib.compress(raw, 1)))
        return subsample(raw, bpl, step)


def subsample(raw, bpl, step):
    out = bytearray()
    for y in range(0, SCREEN_H, step):
        row = raw[y * bpl:(y + 1) * bpl]
        out += row[0::4 * step] + row[1::4 * step] + row[2::4 * step]
    return bytes(out)


GRID = SCREEN_W // 8  # samples per row of a grab at the default step


def offsets(i):
    """Where sample i of a grab (row-major on the grid) has its blue, green and red bytes."""
    y, x = divmod(i, GRID)
    base = y * GRID * 3 + x
    return base, base + GRID, base + 2 * GRID


def same_at(a, b, o, tolerance=40):
    return abs(a[o[0]] - b[o[0]]) <= tolerance and abs(a[o[1]] - b[o[1]]) <= tolerance and abs(
        a[o[2]] - b[o[2]]) <= tolerance


def window_samples(before, final):
    """The samples of the game's window: the bounding box of those the settled screen changed from the empty
    screen before the launch. As sample offsets, and the box in grid units (x0, y0, x1, y1)."""
    changed = [i for i in range(len(final) // 3) if not same_at(before, final, offsets(i))]
    if not changed:
        return [], None
    xs = [i % GRID for i in changed]
    ys = [i // GRID for i in changed]
    box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    return [offsets(y * GRID + x) for y in range(box[1], box[3]) for x in range(box[0], box[2])], box


def shares(g, before, final, window):
    """Of the window's samples: the share already as in the settled screen, and the share still as the empty
    screen where the settled one differs from it (not painted yet)."""
    if not window or len(g) != len(final):
        return 0.0, 1.0
    settled = unpainted = 0
    for o in window:
        if same_at(g, final, o):
            settled += 1
        elif same_at(g, before, o):
            unpainted += 1
    return settled / len(window), unpainted / len(window)


def write_png(path, width, height, rgb_rows):
    """A plain 8-bit RGB PNG from rows of bytes (r, g, b, ...)."""
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    body = b"".join(b"\0" + r for r in rgb_rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(body, 6)) + chunk(b"IEND", b""))


def save_grab(path, kept, box):
    """One kept grab, cropped to box (x0, y0, x1, y1 in pixels), as PNG."""
    bpl, packed = kept
    raw = zlib.decompress(packed)
    x0, y0, x1, y1 = box
    rows = []
    for y in range(y0, y1):
        line = raw[y * bpl + 4 * x0:y * bpl + 4 * x1]
        rgb = bytearray(3 * (x1 - x0))
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    write_png(path, x1 - x0, y1 - y0, rows)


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


# A grab shows the menu drawn when this share of the window is already as in the settled menu, with almost
# nothing of it unpainted. Both games' first full frames of the menu are well above it (a menu whose buttons or
# title are still growing or fading into place), and a blank, half-painted or loading window well below it.
DRAWN_SHARE = 0.60
UNPAINTED_SHARE = 0.02
SETTLED_DIFFERENCE = 0.03


def launch_times(screen, argv, env, settle=5.0, shots=None, label="game"):
    """Seconds from the process start to the menu drawn and to the menu settled (see the top of this file).
    With `shots` (a folder), the grabs around both moments are saved there as PNG, and the share of each grab
    as a table (launch-<label>.txt)."""
    before = screen.grab()
    kept = [] if shots else None
    t0 = time.monotonic()
    proc = start(argv, env)
    grabs = []
    while time.monotonic() - t0 < settle:
        grabs.append((time.monotonic() - t0, screen.grab(keep=kept)))
    final = screen.grab(keep=kept)
    stop(proc)
    time.sleep(0.5)
    window, box = window_samples(before, final)
    drawn = settled = None
    trace = []
    for k, (t, g) in enumerate(grabs):
        done, unpainted = shares(g, before, final, window)
        trace.append((t, done, unpainted))
        if drawn is None and done >= DRAWN_SHARE and unpainted <= UNPAINTED_SHARE:
            drawn = k
        if settled is None and not blank(g) and differing(g, final) < SETTLED_DIFFERENCE:
            settled = k
        if drawn is not None and settled is not None and not shots:
            break
    if shots and window:
        os.makedirs(shots, exist_ok=True)
        box = tuple(8 * v for v in box)
        with open(os.path.join(shots, f"launch-{label}.txt"), "w") as f:
            f.write("# grab seconds settled_share unpainted_share\n")
            for k, (t, done, unpainted) in enumerate(trace):
                mark = " drawn" if k == drawn else " settled" if k == settled else ""
                f.write(f"{k} {t:.3f} {done:.3f} {unpainted:.3f}{mark}\n")
        picks = {}
        first_painted = next((k for k, (t, d, u) in enumerate(trace) if u < 0.9), None)
        if first_painted is not None:
            picks[first_painted] = "first-painted"
        if drawn is not None:
            if drawn > 0:
                picks.setdefault(drawn - 1, "before-drawn")
            picks[drawn] = "drawn"
        if settled is not None:
            if drawn is not None and settled > drawn + 1:
                picks.setdefault((drawn + settled) // 2, "between")
            picks[settled] = "drawn-and-settled" if settled == drawn else "settled"
        for k, what in sorted(picks.items()):
            save_grab(os.path.join(shots, f"launch-{label}-{k:03d}-{what}-{grabs[k][0]:.3f}s.png"), kept[k], box)
        save_grab(os.path.join(shots, f"launch-{label}-final.png"), kept[-1], box)
    return {"drawn": grabs[drawn][0] if drawn is not None else None,
            "settled": grabs[settled][0] if settled is not None else None}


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
    ap.add_argument("--shots", help="save the grabs around the menu drawn and settled here, as PNG")
    ap.add_argument("--launch-only", action="store_true", help="measure the launch only (no idle runs, no pixels)")
    a = ap.parse_args()

    # Every save folder and home the contenders get lives under one folder, removed at the end.
    scratch = tempfile.mkdtemp(prefix="bg_measure_")
    xvfb = Xvfb()
    try:
        screen = Screen(xvfb.display)
        base = dict(os.environ, DISPLAY=xvfb.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
        base.pop("WAYLAND_DISPLAY", None)
        contenders = []
        if a.peer:
            peer_env = dict(base, HOME=tempfile.mkdtemp(prefix="peer_home_", dir=scratch))
            contenders.append(Contender(
                "peer", [a.peer, "--no-fullscreen"],
                lambda n: [a.peer, "--no-fullscreen", "--no-time-limit", "--level", str(n)], peer_env, False))
        for g in a.game:
            name, _, path = g.rpartition("=")
            name = name or "Bubble Grove"
            env = dict(base)
            if a.assets:
                env["BG_ASSET_DIR"] = a.assets
            data = tempfile.mkdtemp(prefix="data_", dir=scratch)
            contenders.append(Contender(
                name, [path, "--data-dir", data],
                lambda n, path=path: [path, "--data-dir", tempfile.mkdtemp(prefix="data_", dir=scratch),
                                      "--level", str(n)], env, True))

        if a.shots:
            for c in contenders:
                label = "".join(ch if ch.isalnum() else "-" for ch in c.name.lower())
                launch_times(screen, c.argv_menu, c.env, shots=a.shots, label=label)
        samples = {c.name: {"launch": [], "menu": [], "level1": [], "level54": []} for c in contenders}
        for r in range(a.rounds):
            for c in contenders:
                samples[c.name]["launch"].append(launch_times(screen, c.argv_menu, c.env))
            if a.launch_only:
                print(f"round {r + 1} of {a.rounds} done", file=sys.stderr)
                continue
            for c in contenders:
                samples[c.name]["menu"].append(idle_run(screen, xvfb, c.argv_menu, c.env, a.idle))
            for c in contenders:
                samples[c.name]["level1"].append(idle_run(screen, xvfb, c.argv_level(1), c.env, a.idle))
            for c in contenders:
                samples[c.name]["level54"].append(idle_run(screen, xvfb, c.argv_level(54), c.env, a.idle))
            print(f"round {r + 1} of {a.rounds} done", file=sys.stderr)

        pixels = {}
        for c in contenders:
            if c.draw_stats and not a.launch_only:
                pixels[c.name] = screen_pixels(c.argv_menu[0], c.env)

        def m(name, what, key):
            return median([s[key] for s in samples[name][what] if s])

        names = [c.name for c in contenders]
        print(f"\n{a.rounds} rounds" + ("" if a.launch_only else f", idle {a.idle:.0f} s") +
              "; medians; CPU in % of one core (game + X server)\n")
        head = "| | " + " | ".join(names) + (" | " + " | ".join(f"{n} / peer" for n in names[1:]) if a.peer else "")
        print(head + " |")
        print("|---" * (len(names) * 2 if a.peer else len(names) + 1) + "|")
        rows = [("launch to menu drawn (s)", "launch", "drawn"), ("launch to menu settled (s)", "launch", "settled"),
                ("CPU, menu idle", "menu", "cpu"),
                ("CPU, level 1 idle", "level1", "cpu"), ("CPU, level 54 idle", "level54", "cpu"),
                ("  of which X server, level 54", "level54", "x_cpu"),
                ("resident memory, menu (MiB)", "menu", "rss_mib"),
                ("resident memory, level 1 (MiB)", "level1", "rss_mib"),
                ("resident memory, level 54 (MiB)", "level54", "rss_mib")]
        if a.launch_only:
            rows = rows[:2]
        for label, what, key in rows:
            vals = [m(n, what, key) for n in names]
            cells = [fmt(v) for v in vals]
            if a.peer:
                p = vals[0]
                cells += [fmt(v / p) if (v is not None and p) else "-" for v in vals[1:]]
            print(f"| {label} | " + " | ".join(cells) + " |")
        print("\nlaunch, every round (s, drawn / settled):\n")
        for n in names:
            print(f"- {n}: " + ", ".join(f"{fmt(s['drawn'])} / {fmt(s['settled'])}" for s in samples[n]["launch"]))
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
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
