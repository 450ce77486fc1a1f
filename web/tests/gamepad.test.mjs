// gamepad.test.mjs -- a pad in the page, through the browser's Gamepad API as emscripten's SDL reads it: a
// standard-mapping pad plugged in while the game runs presses the hint pages' OK with A, turns the aim with
// the d-pad and shoots with A. The pad is the page's stand-in (navigator.getGamepads and its connect
// event), since the machine has none.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { TABLET, openPage, shotPath, state, usePage, waitFor } from './page_kit.mjs';

usePage();

// A standard pad of 17 buttons and 4 axes, all at rest, that the test presses through window.bgPad.
const fakePad = () => {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = false;
  Object.defineProperty(navigator, 'getGamepads', { value: () => (plugged ? [pad] : []), configurable: true });
  window.bgPad = {
    plug() {
      plugged = true;
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: pad });
      window.dispatchEvent(e);
    },
    set(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
  };
};

async function frames(page, n) {
  const start = await page.evaluate(() => window.bubbleGrove.frames());
  await page.waitForFunction((f) => window.bubbleGrove.frames() >= f, start + n, { timeout: 60000, polling: 50 });
}

async function press(page, button, n = 2) {
  await page.evaluate((b) => window.bgPad.set(b, true), button);
  await frames(page, n);
  await page.evaluate((b) => window.bgPad.set(b, false), button);
  await frames(page, 2);
}

const A = 0, LEFT = 14;

describe('a pad in the page', () => {
  test('plugged in while the game runs: A through the opening, the d-pad aims, A shoots', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=5', { initScript: fakePad });
    await waitFor(page, 'level 1', (s) => s.scene === 1);
    await page.evaluate(() => window.bgPad.plug());
    await frames(page, 5);
    const end = Date.now() + 60000;
    let s = await state(page);
    while (!s.ready && Date.now() < end) {
      if (s.focus === 'hintOk') await press(page, A);
      else await frames(page, 5);
      s = await state(page);
    }
    assert.ok(s.ready, `ready to aim: ${JSON.stringify(s).slice(0, 300)}`);
    await press(page, LEFT, 8);
    const aimed = await state(page);
    assert.ok(aimed.keyAim.active && aimed.keyAim.angle > 100, `the d-pad turned the aim: ${JSON.stringify(aimed.keyAim)}`);
    await press(page, A);
    const after = await waitFor(page, 'the next ball', (x) => x.ready || x.state !== 'playing', { timeout: 20000 });
    const changed = after.balls.length !== aimed.balls.length ||
                    JSON.stringify(after.ballShoot) !== JSON.stringify(aimed.ballShoot);
    assert.ok(changed, 'the pad\'s shot changed the board or the launcher');
    await page.screenshot({ path: shotPath('tablet-768x1024-pad-shot.png') });
    assert.deepEqual(page.problems, []);
    await ctx.close();
  });
});
