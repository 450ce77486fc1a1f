// storage.test.mjs -- the page on a phone (390 x 844, three pixels per point, touch) whose browser storage fails
// for a while (full, or refused): the player is told that the progress could not be saved, the page tries again,
// says so when it works, and the progress is there after a reload. The storage's failure is the browser's own
// error (QuotaExceededError from IndexedDB's writes), made to happen while a flag of the test's is set.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, cdpEval, cdpWait, openPage, shotPath, started, state, usePage, waitFor } from './page_kit.mjs';
import { tapStage } from './level_line.mjs';

usePage();

// Runs before the page's scripts: every write to IndexedDB fails as a full storage fails while bgStorageFull is set.
const fullWhenTold = () => {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.bgStorageFull) throw new DOMException('The storage is full.', 'QuotaExceededError');
    return put.apply(this, args);
  };
};

// The page's own short note over the game, once it says something matching `pattern` (or '' after `ms`).
async function noteSaying(page, pattern, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const text = await cdpEval(page, `(() => { const n = document.getElementById('notice');
                                           return n && !n.hidden ? n.textContent : ''; })()`);
    if (pattern.test(text) || Date.now() > end) return text;
    await page.waitForTimeout(100);
  }
}

describe('a storage that fails', () => {
  test('a save the browser could not keep is told, tried again, told when it works, and kept', async () => {
    const { ctx, page } = await openPage(PHONE, '', { initScript: fullWhenTold });
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      await cdpWait(page, 'window.bubbleGrove.saved()');
      await cdpEval(page, 'window.bgStorageFull = true');
      const before = await state(page, ['soundBtn']);
      const soundKeys = (p) => Object.keys(p).filter((k) => /sound/i.test(k));
      await tapStage(page, before.objects.soundBtn.x, before.objects.soundBtn.y);
      const changed = await waitFor(page, 'the sound switch changed', (s) => soundKeys(s.prefs).length > 0);
      const failed = await noteSaying(page, /Could not save/, 10000);
      assert.match(failed, /Could not save your progress/, 'the player is told the progress was not saved');
      await page.screenshot({ path: shotPath('phone-storage-full.png') });
      // The storage has room again: the page's next try keeps it, and says so.
      await cdpEval(page, 'window.bgStorageFull = false');
      const told = await noteSaying(page, /progress is saved/, 30000);
      assert.match(told, /Your progress is saved/, 'the player is told the progress is saved');
      await cdpWait(page, 'window.bubbleGrove.saved()');
      await page.reload({ waitUntil: 'domcontentloaded' });
      await started(page);
      const after = await state(page);
      for (const k of soundKeys(changed.prefs)) assert.equal(after.prefs[k], changed.prefs[k], k);
    } finally {
      await ctx.close();
    }
  });
});
