// frame_rate.test.mjs -- the page runs 30 game frames a second whatever the display's rate (the browser's own,
// and one forced to 120 Hz), and a hidden tab shown again resumes without a jump. The game's frames are counted
// on the page's own clock, so the test asks for a machine not loaded by other browsers: scripts/web runs this
// file after the others.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { POLL, TABLET, openPage, state, usePage } from './page_kit.mjs';

usePage();

describe('frame rate', () => {
  // Counts game frames over `seconds` of the page's own clock.
  async function rate(page, seconds) {
    return page.evaluate(async (ms) => {
      const f0 = window.bubbleGrove.frames(), a0 = window.bubbleGrove.state().animationFrames, t0 = performance.now();
      await new Promise((ok) => setTimeout(ok, ms));
      const s = window.bubbleGrove.state(), t = (performance.now() - t0) / 1000;
      return { game: (s.frames - f0) / t, display: (s.animationFrames - a0) / t };
    }, seconds * 1000);
  }

  test('30 game frames a second on the browser\'s own display rate', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3');
    await page.waitForTimeout(1000);
    const r = await rate(page, 4);
    await ctx.close();
    console.log(`display ${r.display.toFixed(1)} Hz: ${r.game.toFixed(2)} game frames a second`);
    assert.ok(Math.abs(r.game - 30) <= 1, `${r.game} game frames a second at ${r.display} Hz`);
  });

  test('30 game frames a second on a display forced to 120 Hz', async () => {
    // The display's refresh is replaced by a 120 Hz one, on the page's clock, before the page's scripts run.
    // Each request is served at the next tick of a 120 Hz grid after the last tick served.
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
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3', { initScript: at120 });
    await page.waitForTimeout(1000);
    const r = await rate(page, 4);
    await ctx.close();
    console.log(`display ${r.display.toFixed(1)} Hz: ${r.game.toFixed(2)} game frames a second`);
    assert.ok(r.display > 100 && r.display < 125, `the display ran at ${r.display} Hz`);
    assert.ok(Math.abs(r.game - 30) <= 1, `${r.game} game frames a second at ${r.display} Hz`);
  });

  test('a hidden tab shown again resumes without a jump', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=3');
    // No animation frames for three seconds, as in a hidden tab, then the display comes back.
    const s0 = await state(page);
    await page.evaluate(() => {
      const raf = window.requestAnimationFrame;
      window.bgHeld = [];
      window.requestAnimationFrame = (cb) => window.bgHeld.push(cb);
      setTimeout(() => { window.requestAnimationFrame = raf; window.bgHeld.forEach((cb) => raf(cb)); }, 3000);
    });
    await page.waitForTimeout(1500);
    const held = await state(page);
    await page.waitForTimeout(2000);
    await page.waitForFunction((f) => window.bubbleGrove.frames() >= f, held.frames + 5, POLL);
    const s1 = await state(page);
    await ctx.close();
    assert.ok(held.frames - s0.frames < 5, 'no game frames while the display was away');
    // 3.5 s or more went by on the wall clock; the game's clock counts the 3 s without frames as one short gap.
    const advanced = s1.clock - s0.clock;
    assert.ok(advanced > 0.1 && advanced < 1.5, `the game's clock advanced ${advanced} s`);
  });
});
