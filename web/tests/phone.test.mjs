// phone.test.mjs -- the page as a phone player meets it (390 x 844, three pixels per point, touch), with
// Chromium's own autoplay policy: sound from the first tap on, a cancelled touch, bad addresses, the safe area's
// insets, a rotation and back, a page hidden during a level. Everything the tests read goes through the DevTools
// protocol (page_kit's cdpEval), which is no gesture of the player's; every touch is real input
// (Input.dispatchTouchEvent). Screenshots go to $BG_WEB_SHOTS.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, cdpEval, cdpWait, newContext, openPage, pageDir, pageUrl, setHidden, shotPath, started, state, usePage,
         waitFor } from './page_kit.mjs';
import { dismissOpening, tapStage, touch } from './level_line.mjs';

usePage();

// The state of the page's audio context, and how often the game's mixer has been called.
const audio = (page) => cdpEval(page, `(() => {
  const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return { state: ctx ? ctx.state : null, mixes: Module._bg_web_audio_mixes ? Module._bg_web_audio_mixes() : -1 };
})()`);

describe('the loading screen', () => {
  test('its bar counts the program and the data file together', async () => {
    const ctx = await newContext(PHONE);
    try {
      // The data file is held back until the program has come: the bar then stands at the program's share.
      let letDataGo;
      const dataHeld = new Promise((ok) => { letDataGo = ok; });
      await ctx.route('**/bubblegrove.data', async (route) => { await dataHeld; await route.continue(); });
      const page = await ctx.newPage();
      page.cdp = await ctx.newCDPSession(page);
      const wasmDone = page.waitForEvent('requestfinished', (r) => r.url().endsWith('/bubblegrove.wasm'));
      await page.goto(pageUrl(), { waitUntil: 'domcontentloaded' });
      await wasmDone;
      await page.waitForTimeout(500);
      const bar = () => cdpEval(page, "parseFloat(document.getElementById('fill').style.width) || 0");
      const part = await bar();
      const sizes = ['bubblegrove.wasm', 'bubblegrove.data'].map((f) => statSync(join(pageDir(), f)).size);
      const share = (100 * sizes[0]) / (sizes[0] + sizes[1]);
      assert.ok(Math.abs(part - share) < 2, `the bar at ${part}% with the program in, ${share.toFixed(1)}% expected`);
      letDataGo();
      await started(page);
      assert.equal(await bar(), 100);
    } finally {
      await ctx.close();
    }
  });
});

describe('sound on a phone', () => {
  test('the audio is suspended until the first tap, runs and mixes after it, and comes back after a suspension',
       async () => {
    const { ctx, page } = await openPage(PHONE);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1000);
      const before = await audio(page);
      assert.equal(before.state, 'suspended', 'no sound before the player has done anything');
      assert.ok(before.mixes <= 0, 'nothing mixed');
      // A tap on the menu's background, as a finger does it.
      await tapStage(page, 60, 700);
      await cdpWait(page, "Module.SDL2.audioContext.state === 'running'", { timeout: 5000 });
      await cdpWait(page, 'Module._bg_web_audio_mixes() > 0', { timeout: 5000 });
      // The browser suspends the page's audio (a call, another app's sound); the next tap brings it back.
      await cdpEval(page, 'Module.SDL2.audioContext.suspend().then(() => Module.SDL2.audioContext.state)');
      assert.equal((await audio(page)).state, 'suspended');
      await tapStage(page, 60, 700);
      await cdpWait(page, "Module.SDL2.audioContext.state === 'running'", { timeout: 5000 });
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });
});

describe('a touch the system takes', () => {
  test('a touchcancel during an aim shoots nothing and leaves no aim', async () => {
    const { ctx, page } = await openPage(PHONE, '?level=10&seed=5');
    try {
      await waitFor(page, 'level 10', (s) => s.scene === 1);
      await dismissOpening(page);
      const before = await state(page);
      const v = before.view;
      const at = (x, y) => ({ x: v.left + x * v.scale, y: v.top - y * v.scale });
      const from = at(before.ballShoot.x, before.ballShoot.y + 200);
      await touch(page, 'touchStart', from);
      await page.waitForTimeout(200);
      await touch(page, 'touchMove', at(before.ballShoot.x + 150, before.ballShoot.y + 600));
      await page.waitForTimeout(200);
      const aiming = await state(page, ['Path']);
      assert.ok(aiming.objects.Path.exists, 'the aim line is drawn');
      await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
      await page.waitForTimeout(1500);
      const after = await state(page, ['Path']);
      assert.deepEqual(after.ballShoot, before.ballShoot, 'the ball is still in the launcher');
      assert.equal(after.balls.length, before.balls.length);
      assert.ok(!after.objects.Path.exists, 'the aim line has gone');
      assert.ok(after.ready, 'ready for the next aim');
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });
});

describe('an address the game cannot take', () => {
  for (const query of ['?level=999', '?level=0', '?seed=4294967296', '?level=abc&seed=3']) {
    test(`${query} says so on the page and shows the menu`, async () => {
      const { ctx, page } = await openPage(PHONE, query);
      try {
        await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
        const note = await cdpEval(page, `(() => { const n = document.getElementById('notice');
                                             return n && !n.hidden && n.textContent; })()`);
        assert.ok(note && note.includes(query.slice(1, query.indexOf('='))), `the page says: ${note}`);
        assert.ok(await cdpEval(page, "document.getElementById('loading').classList.contains('done')"),
                  'the loading screen has gone');
        if (query.startsWith('?level=999')) await page.screenshot({ path: shotPath('phone-level-999.png') });
      } finally {
        await ctx.close();
      }
    });
  }
});

// The stage's rectangle on the page, in CSS pixels.
function stageBox(view) {
  return { left: view.left, right: view.left + view.stageWidth * view.scale,
           top: view.top - view.stageHeight * view.scale, bottom: view.top };
}

describe('the safe area', () => {
  test('at 390 x 844 with a 47 px top and 34 px bottom inset nothing the player taps lies in the insets',
       async () => {
    const insets = async (page) => {
      await page.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    };
    const { ctx, page } = await openPage(PHONE, '', { beforeGoto: insets });
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('phone-insets-menu.png') });
      const names = ['playBtn', 'levelsBtn', 'soundBtn', 'musicBtn', 'highScoresBtn', 'helpBtn'];
      const s = await state(page, names);
      const box = stageBox(s.view);
      assert.ok(box.top >= 47 - 0.5 && box.bottom <= 844 - 34 + 0.5, `the stage lies in ${JSON.stringify(box)}`);
      // The stage fills the safe area's width, and its shape is the safe area's.
      assert.ok(Math.abs(box.right - box.left - 390) < 1, `${box.right - box.left} px wide`);
      for (const n of names.filter((k) => s.objects[k].exists && s.objects[k].active)) {
        const o = s.objects[n];
        assert.ok(o.top - 44 * s.view.scale >= 47 && o.top + 44 * s.view.scale <= 844 - 34, `${n} at ${o.top}`);
      }
      // Taps land where the buttons are drawn.
      await tapStage(page, s.objects.levelsBtn.x, s.objects.levelsBtn.y);
      await waitFor(page, 'level selection', (x) => x.scene === 2, { timeout: 10000 });
      await ctx.close();

      const level = await openPage(PHONE, '?level=10&seed=5', { beforeGoto: insets });
      await waitFor(level.page, 'level 10', (x) => x.scene === 1 && x.ballShoot !== undefined);
      await level.page.waitForTimeout(1500);
      await level.page.screenshot({ path: shotPath('phone-insets-level10.png') });
      const l = await state(level.page, ['pauseBtn', 'closeBtn']);
      const lbox = stageBox(l.view);
      assert.ok(lbox.top >= 47 - 0.5 && lbox.bottom <= 844 - 34 + 0.5, `the stage lies in ${JSON.stringify(lbox)}`);
      const topRow = Math.max(...l.balls.map((b) => b.y));
      assert.ok(l.view.top - (topRow + 39) * l.view.scale >= 47, 'the top row is below the notch');
      assert.ok(l.view.top - (l.ballShoot.y - 39) * l.view.scale <= 844 - 34, 'the launcher is above the band');
      await level.ctx.close();
    } finally {
      await ctx.close().catch(() => {});
    }
  });
});

describe('a rotation', () => {
  test('to landscape and back: the menu re-fits at once, a level keeps its stage, both fill the screen again',
       async () => {
    const { ctx, page } = await openPage(PHONE);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      const portrait = await state(page);
      await page.setViewportSize({ width: 844, height: 390 });
      // The menu takes the landscape screen's shape (the shortest stage), not the phone's tall one shrunk.
      const wide = await waitFor(page, 'the menu re-fitted', (s) => s.view.stageHeight === 1024 && s.scene === 7,
                                 { timeout: 10000 });
      await page.waitForTimeout(1000);
      await page.screenshot({ path: shotPath('phone-rotated-landscape-menu.png') });
      assert.ok(Math.abs(wide.view.stageHeight * wide.view.scale - 390) < 1, 'the stage fills the height');
      await page.setViewportSize({ width: 390, height: 844 });
      const back = await waitFor(page, 'the menu re-fitted',
                                 (s) => s.view.stageHeight === portrait.view.stageHeight && s.scene === 7,
                                 { timeout: 10000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('phone-rotated-back-menu.png') });
      assert.ok(Math.abs(back.view.scale * 768 - 390) < 1, 'the stage fills the width again');
      assert.ok(Math.abs(stageBox(back.view).bottom - 844) < 1 && Math.abs(stageBox(back.view).top) < 1,
                'and the height');
      // Touches land where the buttons are drawn.
      const { objects: o } = await state(page, ['levelsBtn']);
      await tapStage(page, o.levelsBtn.x, o.levelsBtn.y);
      await waitFor(page, 'level selection', (s) => s.scene === 2, { timeout: 10000 });
      await ctx.close();

      const level = await openPage(PHONE, '?level=10&seed=5');
      const lp = level.page;
      const before = await waitFor(lp, 'level 10', (s) => s.scene === 1 && s.ballShoot !== undefined);
      await lp.setViewportSize({ width: 844, height: 390 });
      await lp.waitForTimeout(1500);
      const lwide = await state(lp);
      await lp.screenshot({ path: shotPath('phone-rotated-landscape-level10.png') });
      assert.equal(lwide.view.stageHeight, before.view.stageHeight, 'the level keeps its stage');
      assert.ok(Math.abs(lwide.view.stageHeight * lwide.view.scale - 390) < 1, 'all of it on the screen');
      await lp.setViewportSize({ width: 390, height: 844 });
      await lp.waitForTimeout(1500);
      const lback = await state(lp);
      await lp.screenshot({ path: shotPath('phone-rotated-back-level10.png') });
      assert.ok(Math.abs(lback.view.scale * 768 - 390) < 1 && Math.abs(stageBox(lback.view).bottom - 844) < 1,
                'the level fills the screen as before');
      assert.equal(lback.scene, 1);
      assert.deepEqual(lback.balls, before.balls, 'the same level, untouched');
      await level.ctx.close();
    } finally {
      await ctx.close().catch(() => {});
    }
  });
});

describe('a page hidden during a level', () => {
  test('pauses the level; shown again, it stays paused', async () => {
    const { ctx, page } = await openPage(PHONE, '?level=10&seed=5');
    try {
      await waitFor(page, 'level 10', (s) => s.scene === 1 && !s.paused);
      await setHidden(page, true);
      await setHidden(page, false);
      const s = await waitFor(page, 'the pause', (x) => x.paused, { timeout: 5000 });
      assert.equal(s.scene, 1);
      await page.waitForTimeout(800);
      await page.screenshot({ path: shotPath('phone-hidden-and-shown-paused.png') });
    } finally {
      await ctx.close();
    }
  });
});
