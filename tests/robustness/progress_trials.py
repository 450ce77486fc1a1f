#!/usr/bin/env python3
"""Long trials of the saved progress, run against the real program's headless runner.

  progress_trials.py kills   [--rounds 300]  SIGKILL at random moments while levels are won and saved
  progress_trials.py damage  [--trials 300]  byte flips, truncations and appends over the save, its copies
                                             and the device id
  progress_trials.py copies  [--trials 100]  two copies of the game started together on one data folder

Each prints its figures and ends with status 1 when progress was lost (or the runner aborted). The program
is build/bubblegrove unless --game says otherwise. The full disk trial is full_disk.sh, beside this file.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WIN_LEVEL = os.path.join(ROOT, "tests", "data", "scenarios", "puzzle2_no_holders.xml")

# The notes the game shows (SecuredPlayerPrefs::NOTICE_*).
UNREADABLE = "Your saved progress could not be read"
ALREADY_OPEN = "The game is already open - not saving here"


class Trials:
    def __init__(self, game, work):
        self.game = game
        self.work = work
        shutil.copy(WIN_LEVEL, os.path.join(work, "win.xml"))
        self.check = self.scenario("check", {"level": 1, "start_scene": 7, "actions": [{"frames": 3}]})

    def scenario(self, name, body):
        path = os.path.join(self.work, name + ".json")
        with open(path, "w") as f:
            json.dump(body, f)
        return path

    def win(self, level, wait=0.5):
        # A "puzzle2" level without holders, played as level N: its first shot wins it (three stars, 1900).
        return self.scenario("win%d" % level, {
            "level": level, "level_file": "win.xml", "actions": [
                {"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "startGame"},
                {"until": "ready", "timeout": 5}, {"shoot": [384, 700]},
                {"until": "scene:3", "timeout": 3}, {"wait": wait}]})

    def start(self, scenario, data):
        return subprocess.Popen([self.game, "--headless", "--scenario", scenario, "--data-dir", data],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def run(self, scenario, data):
        p = self.start(scenario, data)
        out, err = p.communicate()
        return p.returncode, out, err

    def report(self, data):
        """What a new start of the game finds in the folder: (prefs, notices), or None when it aborted."""
        code, out, _ = self.run(self.check, data)
        if code != 0:
            return None
        try:
            r = json.loads(out.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            return None
        return r.get("prefs") or {}, r.get("notices") or []


def won(prefs, level):
    return prefs.get("LevelStars%d" % level) == 3 and prefs.get("LevelScore%d" % level) == 1900


def inside_a_save(data):
    names = os.listdir(data)
    if any(n.endswith(".tmp") for n in names):
        return True
    contents = set()
    for v in range(6):
        path = os.path.join(data, "SecuredPlayerPrefs.json" + ("" if v == 0 else ".%d" % v))
        if os.path.exists(path):
            with open(path, "rb") as f:
                contents.add(f.read())
    return len(contents) > 1


def kills(t, rounds, rng):
    data = os.path.join(t.work, "kills")
    os.makedirs(data)
    scenarios = {level: t.win(level, wait=0.3) for level in range(1, 55)}
    # How long one run takes on this machine, so that the kills spread over the whole of a run.
    times = []
    for level in (1, 2, 3):
        begin = time.monotonic()
        t.run(scenarios[level], data)
        times.append(time.monotonic() - begin)
    run_time = sorted(times)[1]
    kept = set()  # levels whose win the folder has held at some point: they must stay
    finished = killed = killed_after_save = killed_before_save = killed_in_save = lost = aborted = 0
    for r in range(rounds):
        level = r % 54 + 1
        p = t.start(scenarios[level], data)
        time.sleep(rng.uniform(0, run_time * 1.2))
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
        p.communicate()
        if p.returncode == -signal.SIGKILL and inside_a_save(data):
            killed_in_save += 1
        if p.returncode == 0:
            finished += 1
            kept.add(level)
        elif p.returncode == -signal.SIGKILL:
            killed += 1
        else:
            aborted += 1
        found = t.report(data)
        if found is None:
            aborted += 1
            continue
        prefs, notices = found
        if p.returncode == -signal.SIGKILL:
            if won(prefs, level):
                killed_after_save += 1
            else:
                killed_before_save += 1
        for k in sorted(kept):
            if not won(prefs, k):
                lost += 1
                print("round %d: the win of level %d is gone" % (r, k))
        if UNREADABLE in notices:
            lost += 1
            print("round %d: the progress could not be read" % r)
        for k in range(1, 55):
            if won(prefs, k):
                kept.add(k)
    print("kills: %d rounds (one run %.0f ms), %d runs finished, %d killed (%d after their win was saved, %d before;"
          " %d inside a save: a temporary file left or the copies not all alike), %d aborted; progress lost: %d"
          % (rounds, run_time * 1000, finished, killed, killed_after_save, killed_before_save, killed_in_save,
             aborted, lost))
    return lost == 0 and aborted == 0


def damage(t, trials, rng):
    seed_dir = os.path.join(t.work, "seed")
    os.makedirs(seed_dir)
    code, _, _ = t.run(t.win(7), seed_dir)
    assert code == 0
    names = ["SecuredPlayerPrefs.json"] + ["SecuredPlayerPrefs.json.%d" % v for v in range(1, 6)] + \
            ["device-id"] + ["device-id.%d" % v for v in range(1, 6)]
    counts = {"recovered": 0, "reported": 0, "lost": 0, "aborted": 0}
    kinds = {"flip": 0, "truncate": 0, "append": 0}
    by_mode = {}
    for n in range(trials):
        data = os.path.join(t.work, "damage%d" % n)
        shutil.copytree(seed_dir, data)
        # One file; now and then several at once, or every save file, so that some trials leave nothing good.
        roll = rng.random()
        if roll < 0.05:
            mode, victims = "every save file", names[:6]
        elif roll < 0.15:
            mode, victims = "several files", rng.sample(names, rng.randint(2, len(names)))
        else:
            mode, victims = "one file", [rng.choice(names)]
        for name in victims:
            path = os.path.join(data, name)
            with open(path, "rb") as f:
                b = bytearray(f.read())
            kind = rng.choice(["flip", "truncate", "append"])
            kinds[kind] += 1
            if kind == "flip" and b:
                b[rng.randrange(len(b))] ^= rng.randint(1, 255)
            elif kind == "truncate":
                b = b[:rng.randrange(len(b))] if b else b
            else:
                b += bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 64)))
            with open(path, "wb") as f:
                f.write(b)
        found = t.report(data)
        outcome = "aborted" if found is None else None
        if found is None:
            counts["aborted"] += 1
        elif won(found[0], 7) and found[0].get("levelsLoaded") == 8:
            counts["recovered"] += 1
            outcome = "recovered"
        elif UNREADABLE in found[1]:
            counts["reported"] += 1
            outcome = "reported"
        else:
            counts["lost"] += 1
            outcome = "lost"
            print("trial %d (%s): progress lost without a word" % (n, ", ".join(victims)))
        by_mode.setdefault(mode, {}).setdefault(outcome, 0)
        by_mode[mode][outcome] += 1
        shutil.rmtree(data)
    print("damage: %d trials (%d flips, %d truncations, %d appends): %d recovered from a copy, %d reported on "
          "screen, %d lost without a word, %d runner aborts" % (trials, kinds["flip"], kinds["truncate"],
                                                                kinds["append"], counts["recovered"],
                                                                counts["reported"], counts["lost"],
                                                                counts["aborted"]))
    for mode in sorted(by_mode):
        print("  %s: %s" % (mode, ", ".join("%d %s" % (v, k) for k, v in sorted(by_mode[mode].items()))))
    return counts["lost"] == 0 and counts["aborted"] == 0


def copies(t, trials, rng):
    saved_both = saved_one = lost = 0
    for n in range(trials):
        data = os.path.join(t.work, "copies%d" % n)
        os.makedirs(data)
        a, b = 2 * (n % 27) + 1, 2 * (n % 27) + 2
        # 40 saves each: wins of its own level, as fast as the runner plays them.
        pa = t.start(t.scenario("a%d" % n, many_wins(a)), data)
        pb = t.start(t.scenario("b%d" % n, many_wins(b)), data)
        results = []
        for p, level in ((pa, a), (pb, b)):
            out, _ = p.communicate()
            r = json.loads(out.decode("utf-8")) if p.returncode == 0 else {}
            results.append((level, r.get("notices") or []))
        found = t.report(data)
        prefs = found[0] if found else {}
        saved = 0
        for level, notices in results:
            if prefs.get("LevelStars%d" % level) == 3:
                saved += 1
            elif ALREADY_OPEN not in notices:
                lost += 1
                print("trial %d: the win of level %d is gone and its copy never said" % (n, level))
        saved_both += saved == 2
        saved_one += saved == 1
        shutil.rmtree(data)
    print("copies: %d trials: both copies' results saved in %d (they did not overlap), one in %d (the other was "
          "told the game is already open and saved nothing); results lost: %d" % (trials, saved_both, saved_one,
                                                                                  lost))
    return lost == 0


def many_wins(level):
    # 40 wins of one level, each followed by "replay": 40 saves of one copy of the game.
    actions = []
    for _ in range(40):
        actions += [{"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "startGame"},
                    {"until": "ready", "timeout": 5}, {"shoot": [384, 700]}, {"until": "scene:3", "timeout": 3},
                    {"call": "onReplayClicked"}, {"until": "scene:1", "timeout": 2}, {"frames": 1}]
    return {"level": level, "level_file": "win.xml", "actions": actions}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("trial", choices=["kills", "damage", "copies"])
    ap.add_argument("--rounds", "--trials", dest="n", type=int)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "bubblegrove"))
    ap.add_argument("--seed", type=int, default=16)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="bg-progress-")
    try:
        t = Trials(a.game, work)
        ok = {"kills": lambda: kills(t, a.n or 300, rng), "damage": lambda: damage(t, a.n or 300, rng),
              "copies": lambda: copies(t, a.n or 100, rng)}[a.trial]()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
