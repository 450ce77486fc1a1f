// frame_rate.test.mjs -- the page runs 30 game frames a second whatever the display's rate (the browser's own,
// and one forced to 120 Hz), and a hidden tab shown again resumes without a jump.
//
// What is judged is the game's pacing, not the machine's speed: every animation frame the browser gives the
// page is recorded with its time and whether the game ran a frame on it, and the game must keep its grid over
// exactly those frames. A game frame is due every 1/30 s (an animation frame up to 4 ms early counts as on
// time); the first animation frame at or after a due time runs it, at most one runs per animation frame, and
// one more than a period behind starts the grid again from there. So no animation frame that comes a whole
// period after the last game frame may pass without one, and the count matches the grid's to within two.
// A machine loaded by other work offers fewer animation frames and so fewer game frames are due; a display
// that offered a frame every period or sooner must have had 30 a second, as before. (How long the game's own
// frame takes is the benchmarks' to measure, in bench/.) scripts/web still runs this file alone, after the
// others, so that the display it reads is the browser's own rather than a crowded machine's.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { POLL, TABLET, cdpEval, openPage, usePage } from './page_kit.mjs';

usePage();

const PERIOD = 1000 / 30, EARLY = 4, MAX_GAP = 100;
// The page's time of an animation frame is read just before the game's callback reads its own; on a busy machine
// the two can be a few milliseconds apart, and the grid's phase at the first recorded frame is the game's.
const SLACK = 8, COUNT_SLACK = 2;

// Runs before the page's scripts: each animation frame's time on the page's clock, and how many game frames
// the game's callback ran in it, while window.bgFrames.on is set. It wraps whatever requestAnimationFrame is in
// place when it runs (the browser's, or the 120 Hz display below).
const recordFrames = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.bgFrames = { on: false, times: [], ran: [] };
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const log = window.bgFrames, game = window.bubbleGrove;
    if (!log.on || !game) return callback(stamp);
    const now = performance.now(), before = game.frames();
    try {
      return callback(stamp);
    } finally {
      log.times.push(now);
      log.ran.push(game.frames() - before);
    }
  });
};

// The display's refresh replaced by a 120 Hz one, on the page's clock: each request is served at the next tick
// of a 120 Hz grid after the last tick served.
const at120 = () => {
  const period = 1000 / 120, origin = performance.now();
  let id = 0, tick = 0;
  window.requestAnimationFrame = (callback) => {
    const now = performance.now();
    tick = Math.max(tick + 1, Math.ceil((now - origin) / period));
    const due = origin + tick * period;
    setTimeout(() => callback(performance.now()), Math.max(0, due - now));
    return ++id;
  };
};

// Records `seconds` of animation frames on a started page.
async function record(page, seconds) {
  return cdpEval(page, `(async () => {
    const log = window.bgFrames;
    log.times.length = 0;
    log.ran.length = 0;
    log.on = true;
    await new Promise((ok) => setTimeout(ok, ${seconds * 1000}));
    log.on = false;
    return { times: log.times.slice(), ran: log.ran.slice() };
  })()`);
}

// The game's frames over the recorded animation frames, against its grid over the same frames (from the first
// game frame on, whose place on the grid is the game's own).
function judge({ times, ran }) {
  const first = ran.findIndex((n) => n > 0);
  assert.ok(first >= 0 && times.length > 10, `too few frames recorded: ${times.length}`);
  assert.ok(ran.every((n) => n === 0 || n === 1), 'at most one game frame per animation frame');
  let due = times[first] + PERIOD, clock = times[first], expected = 1, game = 1, lastGame = times[first];
  let widest = 0;
  const dropped = [];
  for (let i = first + 1; i < times.length; ++i) {
    const gap = times[i] - times[i - 1];
    widest = Math.max(widest, gap);
    // The game's clock counts a long gap (a hidden tab) as a short one.
    clock += Math.min(gap, MAX_GAP);
    if (clock + EARLY >= due) {
      ++expected;
      due += PERIOD;
      if (due <= clock) due = clock + PERIOD;
    }
    if (ran[i]) {
      ++game;
      lastGame = times[i];
    } else if (times[i] - lastGame >= PERIOD + SLACK) {
      dropped.push(`${(times[i] - times[first]).toFixed(1)} ms`);
    }
  }
  const span = (times[times.length - 1] - times[first]) / 1000;
  return { game, expected, dropped, span, widest, display: (times.length - first - 1) / span, rate: (game - 1) / span };
}

function check(r, what) {
  console.log(`${what}: display ${r.display.toFixed(1)} Hz (widest gap ${r.widest.toFixed(1)} ms): ` +
              `${r.rate.toFixed(2)} game frames a second, ${r.game} run where the grid has ${r.expected}`);
  assert.deepEqual(r.dropped, [], 'animation frames a whole period after the last game frame that ran none');
  assert.ok(Math.abs(r.game - r.expected) <= COUNT_SLACK, `${r.game} game frames where the grid over the display's frames has ${r.expected}`);
  assert.ok(r.rate <= 31, `${r.rate} game frames a second`);
  // A display that never left a period without a frame leaves the grid no frame to miss.
  if (r.widest <= PERIOD - EARLY) assert.ok(Math.abs(r.rate - 30) <= 1, `${r.rate} game frames a second at ${r.display} Hz`);
}

describe('frame rate', () => {
  test('30 game frames a second on the browser\'s own display rate', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3', { initScript: recordFrames });
    await page.waitForTimeout(1000);
    const r = judge(await record(page, 4));
    await ctx.close();
    check(r, 'the browser\'s display');
  });

  test('30 game frames a second on a display forced to 120 Hz', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3',
                                         { initScript: `(${at120})(); (${recordFrames})();` });
    await page.waitForTimeout(1000);
    const r = judge(await record(page, 4));
    await ctx.close();
    check(r, 'a 120 Hz display');
    // The display is never faster than 120 Hz, and far faster than the game's 30 even on a busy machine.
    assert.ok(r.display > 60 && r.display < 125, `the display ran at ${r.display} Hz`);
  });

  test('a hidden tab shown again resumes without a jump', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3');
    // The game's state with the page's clock (in seconds) at the same moment.
    const now = (p) => cdpEval(p, '({ s: window.bubbleGrove.state(), t: performance.now() / 1000 })');
    const a = await now(page);
    // No animation frames for three seconds, as in a hidden tab, then the display comes back. The page notes
    // when the game asked for its next frame and was held, and when it was let go.
    await cdpEval(page, `(() => {
      const raf = window.requestAnimationFrame;
      window.bgHeld = [];
      window.requestAnimationFrame = (cb) => {
        if (!window.bgHeldFrom) window.bgHeldFrom = performance.now();
        window.bgHeld.push(cb);
      };
      setTimeout(() => {
        window.requestAnimationFrame = raf;
        window.bgHeldTo = performance.now();
        window.bgHeld.forEach((cb) => raf(cb));
      }, 3000);
      return true;
    })()`);
    await page.waitForTimeout(1500);
    const held = await now(page);
    await page.waitForTimeout(2000);
    await page.waitForFunction((f) => window.bubbleGrove.frames() >= f, held.s.frames + 5, POLL);
    const b = await now(page);
    const away = await cdpEval(page, '(window.bgHeldTo - window.bgHeldFrom) / 1000');
    await ctx.close();
    assert.ok(held.s.frames - a.s.frames < 5, 'no game frames while the display was away');
    assert.ok(away >= 1, `the display was away only ${away} s`);
    // The game's clock counts the time without frames as one short gap (a tenth of a second): it advances by
    // the page's time less the time away, and a tenth, give or take the readings' own lag behind the last frame.
    const advanced = b.s.clock - a.s.clock, wall = b.t - a.t;
    assert.ok(advanced > 0.1, `the game's clock advanced ${advanced} s`);
    assert.ok(advanced <= wall - away + 0.1 + 0.25,
              `the game's clock advanced ${advanced} s in ${wall} s of which ${away} s without frames`);
  });
});
