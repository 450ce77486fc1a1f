// keys.test.mjs -- the page played with a keyboard: the hint pages' OK by Enter, the aim turned by the arrows
// and a shot by Space, through the game's own keys (emscripten's SDL); F11 asks the browser for fullscreen.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { TABLET, openPage, shotPath, state, usePage, waitFor } from './page_kit.mjs';

usePage();

async function frames(page, n) {
  const start = await page.evaluate(() => window.bubbleGrove.frames());
  await page.waitForFunction((f) => window.bubbleGrove.frames() >= f, start + n, { timeout: 60000, polling: 50 });
}

// A key held for n game frames (a press that one frame sees at least).
async function hold(page, key, n) {
  await page.keyboard.down(key);
  await frames(page, n);
  await page.keyboard.up(key);
  await frames(page, 2);
}

describe('keys in the page', () => {
  test('Enter through the opening, the arrows turn the aim, Space shoots', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=5');
    await waitFor(page, 'level 1', (s) => s.scene === 1);
    // The title, then each hint page's OK by Enter, until the level is ready.
    const end = Date.now() + 60000;
    let s = await state(page);
    while (!s.ready && Date.now() < end) {
      if (s.focus === 'hintOk') await hold(page, 'Enter', 2);
      else await frames(page, 5);
      s = await state(page);
    }
    assert.ok(s.ready, `ready to aim: ${JSON.stringify(s).slice(0, 300)}`);
    assert.equal(s.keyAim.angle, 90, 'straight up at the start');
    await hold(page, 'ArrowLeft', 8);
    const aimed = await state(page);
    assert.ok(aimed.keyAim.active, 'the keys aim');
    assert.ok(aimed.keyAim.angle > 100, `turned left: ${aimed.keyAim.angle}`);
    await page.screenshot({ path: shotPath('tablet-768x1024-key-aim.png') });
    const before = aimed;
    await hold(page, 'Space', 2);
    const after = await waitFor(page, 'the next ball', (x) => x.ready || x.state !== 'playing', { timeout: 20000 });
    const changed = after.balls.length !== before.balls.length ||
                    JSON.stringify(after.ballShoot) !== JSON.stringify(before.ballShoot);
    assert.ok(changed, 'the key shot changed the board or the launcher');
    assert.equal(after.keyAim.angle, aimed.keyAim.angle, 'the aim kept its angle for the next ball');
    await page.screenshot({ path: shotPath('tablet-768x1024-key-shot.png') });
    assert.deepEqual(page.problems, []);
    await ctx.close();
  });

  test('F11 asks the browser for fullscreen and back', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=5');
    await waitFor(page, 'level 1', (s) => s.scene === 1);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null, { timeout: 5000 });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
    await ctx.close();
  });
});
