// background.test.mjs -- the page on a phone that goes to the background and comes back (390 x 844, three pixels
// per point, touch, Chromium's own autoplay policy): the sound is held while the page is hidden, and a page whose
// graphics the browser took away shows the game again, with the progress (and asks the player to reload when they
// are taken again at once). Everything is read through the DevTools protocol (page_kit's cdpEval), which is no
// gesture of the player's; every touch is real input. Screenshots go to $BG_WEB_SHOTS.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, cdpEval, cdpWait, openPage, setHidden, shotPath, state, usePage, waitFor } from './page_kit.mjs';
import { tapStage } from './level_line.mjs';
import { decodePng, flattest } from './screen_pixels.mjs';

usePage();

const audio = (page) => cdpEval(page, '({ state: Module.SDL2.audioContext.state, mixes: Module._bg_web_audio_mixes() })');

describe('a page hidden and shown again', () => {
  test('the sound stops while the page is hidden and goes on when it is shown', async () => {
    const { ctx, page } = await openPage(PHONE);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1000);
      // Hidden and shown before any gesture: still no sound.
      await setHidden(page, true);
      await setHidden(page, false);
      await page.waitForTimeout(500);
      assert.equal((await audio(page)).state, 'suspended', 'no sound before the player has done anything');
      await tapStage(page, 60, 700);
      await cdpWait(page, "Module.SDL2.audioContext.state === 'running' && Module._bg_web_audio_mixes() > 0",
                    { timeout: 5000 });
      // The player goes to another app: the music must not play on behind it.
      await setHidden(page, true);
      await cdpWait(page, "Module.SDL2.audioContext.state === 'suspended'", { timeout: 5000 });
      const held = (await audio(page)).mixes;
      await page.waitForTimeout(1000);
      assert.equal((await audio(page)).mixes, held, 'nothing mixed while hidden');
      // Back in front: the sound goes on without another tap.
      await setHidden(page, false);
      await cdpWait(page, `Module.SDL2.audioContext.state === 'running' && Module._bg_web_audio_mixes() > ${held}`,
                    { timeout: 5000 });
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });
});

describe('graphics the browser took away', () => {
  test('after the page\'s graphics are lost and given back, the screen shows the menu again, with the progress',
       async () => {
    const { ctx, page } = await openPage(PHONE);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      // A setting changed, so that there is progress to keep.
      const before = await state(page, ['soundBtn']);
      const soundKeys = (p) => Object.keys(p).filter((k) => /sound/i.test(k));
      await tapStage(page, before.objects.soundBtn.x, before.objects.soundBtn.y);
      const changed = await waitFor(page, 'the sound switch saved', (s) => soundKeys(s.prefs).length > 0);
      await cdpWait(page, 'window.bubbleGrove.saved() && window.bubbleGrove.syncs() > 0');
      const origin = await cdpEval(page, 'performance.timeOrigin');
      // What a phone does to a page in the background when it needs the graphics memory, and gives back later.
      await cdpEval(page, `(() => {
        const c = document.getElementById('canvas');
        const gl = c.getContext('webgl2') || c.getContext('webgl');
        window.bgLoseContext = gl.getExtension('WEBGL_lose_context');
        window.bgLoseContext.loseContext();
        return gl.isContextLost();
      })()`);
      await page.waitForTimeout(1000);
      await page.screenshot({ path: shotPath('phone-graphics-lost.png') });
      await cdpEval(page, 'window.bgLoseContext.restoreContext(), true').catch(() => {});
      // The menu drawn again, whichever way the page brings it back.
      const end = Date.now() + 60000;
      let shown = null, now = null;
      while (Date.now() < end) {
        now = await cdpEval(page, `(() => {
          const s = window.bubbleGrove && window.bubbleGrove.state([]);
          return s && { scene: s.scene, prefs: s.prefs, origin: performance.timeOrigin,
                        loading: !document.getElementById('loading').classList.contains('done') };
        })()`).catch(() => null);
        if (now && now.scene === 7 && !now.loading) {
          await page.waitForTimeout(1500);
          const png = await page.screenshot({ path: shotPath('phone-graphics-back-menu.png') });
          shown = flattest(decodePng(png));
          if (shown.share < 0.5) break;
        }
        await page.waitForTimeout(500);
      }
      assert.ok(shown && shown.share < 0.5,
                `the screen is one colour (${shown && shown.colour}) on ${shown && (100 * shown.share).toFixed(0)} % ` +
                `of it; the page stood at ${JSON.stringify(now)} (first loaded at ${origin})`);
      for (const k of soundKeys(changed.prefs)) assert.equal(now.prefs[k], changed.prefs[k], k);
      assert.notEqual(now.origin, origin, 'the page started again');
      // Lost again at once (a failing driver): the page asks the player to reload rather than reload in a loop.
      await cdpEval(page, `(() => {
        const c = document.getElementById('canvas');
        (c.getContext('webgl2') || c.getContext('webgl')).getExtension('WEBGL_lose_context').loseContext();
        return true;
      })()`);
      await page.waitForTimeout(7000);
      const asked = await cdpEval(page, `({ origin: performance.timeOrigin,
                                            message: document.getElementById('message').textContent })`);
      assert.equal(asked.origin, now.origin, 'no second start within the minute');
      assert.match(asked.message, /Reload the page/);
    } finally {
      await ctx.close();
    }
  });
});
