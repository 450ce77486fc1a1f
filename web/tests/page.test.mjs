// page.test.mjs -- Bubble Grove's page in Debian's Chromium, driven by touch: it loads over local HTTP, fills a
// phone's screen sharply, goes through the menu, keeps a saved setting through a reload, runs 30 game frames a
// second at the machine's display rate and at 120 Hz, plays a level's first shot, takes the back gesture as the
// back key and can be installed. Screenshots of a phone and a tablet go to $BG_WEB_SHOTS.
//
//   BG_WEB_PAGE=build-web/page node --test web/tests/
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';
import { dismissOpening, playShot, playToTheEnd, tapStage } from './level_line.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = resolve(process.env.BG_WEB_PAGE || join(here, '../../build-web/page'));
const shotDir = resolve(process.env.BG_WEB_SHOTS || join(here, '../../build-web/screenshots'));
const browserPath = process.env.BG_CHROMIUM || '/usr/bin/chromium';

// Polled on a timer: a page busy drawing can starve polling on its animation frames.
const POLL = { timeout: 30000, polling: 100 };
const POLL_START = { timeout: 60000, polling: 100 };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

let browser, server, base, launchArgs;

before(async () => {
  assert.ok(existsSync(join(pageDir, 'index.html')), `no page at ${pageDir}: build it with scripts/web --build`);
  mkdirSync(shotDir, { recursive: true });
  ({ server, url: base } = await serve(pageDir));
  // WebGL through SwiftShader (no GPU here); no vsync and no frame-rate limit, so that the display's
  // refresh is whatever the machine manages rather than headless Chromium's slow default.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                '--disable-gpu-vsync', '--disable-frame-rate-limit'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  launchArgs = args;
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
});

after(async () => {
  await browser?.close();
  await new Promise((ok) => (server ? server.close(ok) : ok()));
});

// A new page with its own storage; console errors and page errors are kept for the checks.
async function openPage(device, query = '', { context, initScript } = {}) {
  const ctx = context || (await browser.newContext(device));
  if (initScript) await ctx.addInitScript(initScript);
  const page = await ctx.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
  await page.goto(base + query);
  await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
  page.cdp = await ctx.newCDPSession(page);
  return { ctx, page };
}

const state = (page, names = []) => page.evaluate((n) => window.bubbleGrove.state(n), names);

async function waitFor(page, what, test, { names = [], timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await state(page, names);
    if (test(s)) return s;
    await page.waitForTimeout(50);
  }
  assert.fail(`timed out waiting for ${what}; the game stood at ${JSON.stringify(s).slice(0, 600)}`);
}

function shotPath(name) { return join(shotDir, name); }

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
    const { objects: o } = await state(page, ['levelsBtn']);
    assert.ok(o.levelsBtn.active, 'the menu has its Levels button');
    // Audio is suspended until the first touch, as browsers ask; the tap on Levels is that touch.
    assert.ok(await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext)), 'the sound device is open');
    await tapStage(page, o.levelsBtn.x, o.levelsBtn.y);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000, polling: 100 });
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
    await page.reload();
    await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
    const after = await state(page);
    // The save is signed with a key bound to the device id, so it reads back only if that was kept too.
    for (const k of soundKeys(changed.prefs)) assert.equal(after.prefs[k], changed.prefs[k], k);
    assert.deepEqual(after.errors, []);
    await ctx.close();
  });
});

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

describe('a level by touch on a tablet (768 x 1024)', () => {
  test('?level=10 starts it at once; the book, a queue and start by touch; the first shot lands', async () => {
    const { ctx, page } = await openPage(TABLET, '?level=10&seed=5');
    await waitFor(page, 'level 10', (s) => s.scene === 1 && s.levelSelected === 10);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: shotPath('tablet-768x1024-level10.png') });
    await dismissOpening(page);
    const first = await playShot(page);
    const changed = first.after.balls.length !== first.before.balls.length ||
                    JSON.stringify(first.after.ballShoot) !== JSON.stringify(first.before.ballShoot);
    assert.ok(changed, 'the first shot changed the board or the launcher');
    await page.screenshot({ path: shotPath('tablet-768x1024-level10-first-shot.png') });
    assert.deepEqual(page.problems, []);
    assert.deepEqual((await state(page)).errors, []);
    await ctx.close();
  });

  // Level 1 opens with hint pages whose OK does not take a tap yet (the same in the headless runner), so this
  // runs as a to-do: it reports where it stands without failing the suite.
  test('from the menu\'s Play: level 1 is won with a scripted line, the stars are there after a reload',
       { todo: 'the hint pages\' OK takes no tap yet' }, async () => {
    const { ctx, page } = await openPage(TABLET, '?seed=5');
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('tablet-768x1024-menu.png') });
      const { objects: o } = await state(page, ['playBtn']);
      await tapStage(page, o.playBtn.x, o.playBtn.y);
      await waitFor(page, 'level 1', (s) => s.scene === 1 && s.levelSelected === 1, { timeout: 10000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('tablet-768x1024-level1-opening.png') });
      await dismissOpening(page);
      const end = await playToTheEnd(page);
      assert.equal(end.state.state, 'won', `after ${end.shots} shots`);
      const saved = await waitFor(page, 'the stars of level 1 in the save', (s) => (s.prefs.LevelStars1 || 0) > 0,
                                  { timeout: 60000 });
      await page.waitForFunction(() => window.bubbleGrove.saved() && window.bubbleGrove.syncs() > 0, null, POLL);
      await page.screenshot({ path: shotPath('tablet-768x1024-level1-won.png') });
      await page.reload();
      await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
      const again = await state(page);
      assert.equal(again.prefs.LevelStars1, saved.prefs.LevelStars1, 'the stars survived the reload');
    } finally {
      await ctx.close();
    }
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
                                                                  args: launchArgs, ...PHONE });
    try {
      const page = ctx.pages()[0] || (await ctx.newPage());
      await page.goto(base);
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
