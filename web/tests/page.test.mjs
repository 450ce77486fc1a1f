// page.test.mjs -- Bubble Grove's page in Debian's Chromium, driven by touch: it loads over local HTTP, fills a
// phone's screen sharply, goes through the menu (which offers no Quit), keeps a saved setting through a reload,
// fills a phone's screen in a level, takes the back gesture as the back key and can be installed. The frame
// rate and the levels played by touch have files of their own (frame_rate.test.mjs, level_play.test.mjs), so
// that node runs them beside this one. Screenshots of a phone and a tablet go to $BG_WEB_SHOTS.
//
//   BG_WEB_PAGE=build-web/page node --test web/tests/
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { PHONE, POLL, POLL_START, TABLET, browserArgs, browserPath, cdpEval, openPage, pageUrl, shotPath, state,
         usePage, waitFor } from './page_kit.mjs';
import { tapStage } from './level_line.mjs';

usePage();

describe('the page on a phone (390 x 844, 3 pixels per point)', () => {
  let ctx, page;
  before(async () => ({ ctx, page } = await openPage(PHONE)));
  after(async () => ctx?.close());

  test('the canvas fills the screen at the screen\'s pixel density and the page does not scroll', async () => {
    const m = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      window.scrollTo(0, 500);
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top,
               scrollY: window.scrollY, scrollH: document.documentElement.scrollHeight,
               touchAction: getComputedStyle(c).touchAction, select: getComputedStyle(document.body).userSelect,
               loading: document.getElementById('loading').classList.contains('done') };
    });
    assert.deepEqual([m.cssW, m.cssH, m.left, m.top], [390, 844, 0, 0]);
    assert.deepEqual([m.w, m.h], [1170, 2532], 'one canvas pixel per screen pixel');
    assert.equal(m.scrollY, 0);
    assert.ok(m.scrollH <= 844, `page height ${m.scrollH}`);
    assert.equal(m.touchAction, 'none');
    assert.equal(m.select, 'none');
    assert.ok(m.loading, 'the loading screen has gone');
    const s = await state(page);
    // The stage is 768 wide and as tall as the screen's aspect asks, filling the width.
    assert.equal(s.view.stageWidth, 768);
    assert.ok(Math.abs(s.view.scale * 768 - 390) < 1, `stage scale ${s.view.scale}`);
    assert.ok(Math.abs(s.view.stageHeight - 768 * 844 / 390) < 2, `stage height ${s.view.stageHeight}`);
  });

  test('the main menu comes after the boot screen and is tapped through by touch', async () => {
    const menu = await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
    await page.waitForTimeout(1500); // the buttons pop in
    await page.screenshot({ path: shotPath('phone-390x844-menu.png') });
    const { objects: o } = await state(page, ['levelsBtn', 'closeBtn']);
    assert.ok(o.levelsBtn.active, 'the menu has its Levels button');
    // A page cannot close itself: the menu has no Quit button.
    assert.ok(o.closeBtn.exists && !o.closeBtn.active, 'no Quit button on the page\'s menu');
    // The sound device is open (when it starts is phone.test.mjs's, without any gesture of the test's own).
    assert.ok(await cdpEval(page, '!!(Module.SDL2 && Module.SDL2.audioContext)'), 'the sound device is open');
    await tapStage(page, o.levelsBtn.x, o.levelsBtn.y);
    await waitFor(page, 'level selection', (s) => s.scene === 2, { timeout: 10000 });
    await page.waitForTimeout(1500);
    await page.screenshot({ path: shotPath('phone-390x844-levels.png') });
    // The back gesture is the back key: level selection goes back to the menu, and the page stays.
    await page.goBack();
    await waitFor(page, 'the menu again', (s) => s.scene === 7, { timeout: 10000 });
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal(menu.scene, 7);
    assert.deepEqual(page.problems, []);
    assert.deepEqual((await state(page)).errors, [], 'no errors in the game\'s log');
  });
});

describe('a level on a phone', () => {
  test('?level=10 fills the phone\'s screen, the board at the top and the launcher at the bottom', async () => {
    const { ctx, page } = await openPage(PHONE, '?level=10&seed=5');
    const s = await waitFor(page, 'level 10', (x) => x.scene === 1 && x.ballShoot !== undefined);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: shotPath('phone-390x844-level10.png') });
    // The tall stage keeps the launcher near the bottom edge and the board's top row near the top edge.
    const launcherTop = s.view.top - 91 * s.view.scale;
    assert.ok(launcherTop > 844 - 80, `the launcher is at ${launcherTop} of 844`);
    const topRow = Math.max(...s.balls.map((b) => b.y));
    assert.ok(s.view.top - topRow * s.view.scale < 80, 'the board starts at the top of the screen');
    assert.deepEqual(page.problems, []);
    await ctx.close();
  });
});

describe('the saved progress', () => {
  test('a setting changed on the menu is in the browser\'s storage after a reload, keyed to the same device', async () => {
    const { ctx, page } = await openPage(TABLET);
    await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
    await page.waitForTimeout(1500);
    const before = await state(page, ['soundBtn']);
    const soundKeys = (p) => Object.keys(p).filter((k) => /sound/i.test(k));
    await tapStage(page, before.objects.soundBtn.x, before.objects.soundBtn.y);
    const changed = await waitFor(page, 'the sound switch saved', (s) => soundKeys(s.prefs).length > 0);
    await page.waitForFunction(() => window.bubbleGrove.saved() && window.bubbleGrove.syncs() > 0, null, POLL);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
    const after = await state(page);
    // The save is signed with a key bound to the device id, so it reads back only if that was kept too.
    for (const k of soundKeys(changed.prefs)) assert.equal(after.prefs[k], changed.prefs[k], k);
    assert.deepEqual(after.errors, []);
    await ctx.close();
  });
});

describe('the back gesture in a level', () => {
  test('pauses the level as the back key does', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=1&seed=5');
    await waitFor(page, 'level 1', (s) => s.scene === 1);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: shotPath('tablet-768x1024-level1-direct.png') });
    // Browsers honour a page's own history entry only after a user's gesture: the first touch sets it.
    await tapStage(page, 384, 20);
    await page.goBack();
    const s = await waitFor(page, 'the pause', (x) => x.paused, { timeout: 5000 });
    assert.equal(s.scene, 1);
    assert.equal(new URL(page.url()).pathname, '/', 'the page itself stayed');
    await page.waitForTimeout(800);
    await page.screenshot({ path: shotPath('tablet-768x1024-paused.png') });
    await ctx.close();
  });
});

describe('installing', () => {
  test('the manifest parses, names its icons, and Chromium finds the page installable', async () => {
    // Installing needs a browser profile of its own (a fresh context counts as incognito).
    const profile = mkdtempSync(join(tmpdir(), 'bg-chromium-'));
    const ctx = await chromium.launchPersistentContext(profile, { executablePath: browserPath, headless: true,
                                                                  args: browserArgs(), ...PHONE });
    try {
      const page = ctx.pages()[0] || (await ctx.newPage());
      await page.goto(pageUrl(), { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
      const cdp = await ctx.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const m = JSON.parse(manifest.data);
      assert.equal(m.display, 'fullscreen');
      assert.equal(m.orientation, 'portrait');
      for (const icon of m.icons) {
        const r = await page.request.get(new URL(icon.src, page.url()).href);
        assert.equal(r.status(), 200, icon.src);
        assert.equal(r.headers()['content-type'], 'image/png');
      }
      await page.evaluate(() => navigator.serviceWorker.ready);
      const inst = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(inst.installabilityErrors, []);
    } finally {
      await ctx.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
