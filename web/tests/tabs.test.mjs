// tabs.test.mjs -- the save and the offline copy across loads and tabs: two tabs of one browser share the
// progress without losing a win, and after one load the page starts again with the network gone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { TABLET, bytesServed, cdpEval, cdpWait, openPage, setHidden, shotPath, sourceDir, started, state, usePage,
         waitFor } from './page_kit.mjs';
import { dismissOpening, playLine, tapStage } from './level_line.mjs';

usePage();

const elsewhereShown = (page) =>
  cdpEval(page, "(() => { const n = document.getElementById('elsewhere'); return !!n && !n.hidden; })()");
const savedAndSynced = (page) => cdpWait(page, 'window.bubbleGrove.saved() && window.bubbleGrove.syncs() > 0',
                                         { timeout: 30000 });

describe('two tabs', () => {
  test('the tab opened second says the progress is kept in the first, until the first is hidden', async () => {
    const a = await openPage(TABLET);
    try {
      await waitFor(a.page, 'the menu in the first tab', (s) => s.scene === 7, { timeout: 20000 });
      const b = await openPage(TABLET, '', { context: a.ctx });
      await waitFor(b.page, 'the menu in the second tab', (s) => s.scene === 7, { timeout: 20000 });
      await b.page.waitForTimeout(500);
      assert.ok(!(await elsewhereShown(a.page)), 'the first tab says nothing');
      assert.ok(await elsewhereShown(b.page), 'the second tab says the progress is kept in the other');
      await b.page.screenshot({ path: shotPath('tablet-second-tab.png') });
      await setHidden(a.page, true);
      await cdpWait(b.page, "document.getElementById('elsewhere').hidden", { timeout: 10000 });
      assert.ok(await cdpEval(b.page, 'window.bubbleGrove.ownsSave()'), 'the second tab has the save now');
      assert.ok(!(await cdpEval(a.page, 'window.bubbleGrove.ownsSave()')), 'and the first has handed it on');
    } finally {
      await a.ctx.close();
    }
  });

  // A level won in one tab, the other hidden and shown again and its sound button tapped (which saves): the win
  // is there after a reload. The win comes in the tab opened second while the first is still in front (two
  // windows side by side): it is not stored then, but kept when that tab gets the save.
  test('a level won in one tab survives the other tab saving after it', async () => {
    const line = JSON.parse(readFileSync(join(sourceDir, 'data/solutions/level1.json'), 'utf8'));
    const a = await openPage(TABLET);
    try {
      await waitFor(a.page, 'the menu in the first tab', (s) => s.scene === 7, { timeout: 20000 });
      await a.page.waitForTimeout(1000);
      const b = await openPage(TABLET, `?seed=${line.seed}`, { context: a.ctx });
      await waitFor(b.page, 'the menu in the second tab', (s) => s.scene === 7, { timeout: 20000 });
      await b.page.waitForTimeout(1500);
      const { objects: o } = await state(b.page, ['playBtn']);
      await tapStage(b.page, o.playBtn.x, o.playBtn.y);
      await waitFor(b.page, 'level 1', (s) => s.scene === 1 && s.levelSelected === 1, { timeout: 10000 });
      await b.page.waitForTimeout(1500);
      await dismissOpening(b.page);
      const end = await playLine(b.page, line.actions);
      assert.equal(end.state.state, 'won');
      const won = await waitFor(b.page, 'the stars in the second tab', (s) => (s.prefs.LevelStars1 || 0) > 0,
                                { timeout: 60000 });
      assert.equal(await cdpEval(b.page, 'window.bubbleGrove.syncs()'), 0,
                   'nothing stored from the second tab while the first has the save');
      // The first tab goes behind: the second gets the save and keeps its win in it.
      await setHidden(a.page, true);
      await cdpWait(b.page, 'window.bubbleGrove.ownsSave()', { timeout: 10000 });
      await savedAndSynced(b.page);
      // Back to the first tab, which has sat on the menu all along; its sound button saves.
      await setHidden(b.page, true);
      await setHidden(a.page, false);
      // Taking the save over, it reads the newest first: the win shows in this tab before it saves anything.
      await waitFor(a.page, 'the win read in the first tab', (s) => s.prefs.LevelStars1 === won.prefs.LevelStars1,
                    { timeout: 10000 });
      const menu = await state(a.page, ['soundBtn']);
      await tapStage(a.page, menu.objects.soundBtn.x, menu.objects.soundBtn.y);
      await a.page.waitForTimeout(1000);
      await cdpWait(a.page, 'window.bubbleGrove.saved()', { timeout: 30000 });
      await a.page.reload({ waitUntil: 'domcontentloaded' });
      await started(a.page);
      const again = await state(a.page);
      assert.equal(again.prefs.LevelStars1, won.prefs.LevelStars1, 'the win is kept');
      assert.ok((again.prefs.levelsLoaded || 1) >= 2, 'and level 2 is open');
      assert.deepEqual(again.errors, []);
    } finally {
      await a.ctx.close();
    }
  });
});

describe('offline', () => {
  test('after one load the page starts again without the network, to the menu', async () => {
    const sentBefore = bytesServed();
    const { ctx, page } = await openPage(TABLET);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      // The service worker has installed (and kept its copy) once it is active.
      await cdpWait(page, 'navigator.serviceWorker.ready.then((r) => !!r.active)', { timeout: 30000 });
      // The first visit, the service worker's copy included, is one download of the page as the server sends it.
      const sent = bytesServed() - sentBefore;
      console.log(`the first visit and the offline copy: ${sent} bytes sent`);
      assert.ok(sent <= 3e6, `${sent} bytes sent`);
      await ctx.setOffline(true);
      await page.reload({ waitUntil: 'domcontentloaded' });
      await started(page);
      await waitFor(page, 'the main menu offline', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('tablet-offline-menu.png') });
      assert.deepEqual((await state(page)).errors, []);
    } finally {
      await ctx.close();
    }
  });
});
