// level_play.test.mjs -- levels played by touch on a tablet (768 x 1024): level 10 straight from ?level=, its
// opening and first shot; level 1 from the menu's Play, won with the solver's line, its stars kept through a
// reload.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { POLL, POLL_START, TABLET, openPage, shotPath, sourceDir, state, usePage, waitFor } from './page_kit.mjs';
import { dismissOpening, playLine, playShot, tapStage } from './level_line.mjs';

usePage();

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

  // The solver's winning line of level 1 (for the headless game, at the stage height 1024 a 768 x 1024 screen
  // has), played by touch from the menu's Play with the line's seed: the board and every shot's flight are
  // the rules' and the same in the browser, so the line wins here too.
  test('from the menu\'s Play: level 1 is won by touch with the solver\'s line, the stars are there after a reload',
       async () => {
    const line = JSON.parse(readFileSync(join(sourceDir, 'data/solutions/level1.json'), 'utf8'));
    assert.equal(line.level, 1);
    assert.equal(line.stage_height, 1024);
    const { ctx, page } = await openPage(TABLET, `?seed=${line.seed}`);
    try {
      await waitFor(page, 'the main menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('tablet-768x1024-menu.png') });
      const { objects: o, view } = await state(page, ['playBtn']);
      assert.equal(view.stageHeight, 1024);
      await tapStage(page, o.playBtn.x, o.playBtn.y);
      await waitFor(page, 'level 1', (s) => s.scene === 1 && s.levelSelected === 1, { timeout: 10000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: shotPath('tablet-768x1024-level1-opening.png') });
      await dismissOpening(page);
      await page.screenshot({ path: shotPath('tablet-768x1024-level1-ready.png') });
      const end = await playLine(page, line.actions);
      assert.equal(end.state.state, 'won', `after ${end.shots} shots: ${JSON.stringify(end.state).slice(0, 400)}`);
      assert.equal(end.shots, line.solution.shots, 'the line won with its last shot, as in the headless game');
      const saved = await waitFor(page, 'the stars of level 1 in the save', (s) => (s.prefs.LevelStars1 || 0) > 0,
                                  { timeout: 60000 });
      assert.ok(saved.prefs.LevelStars1 >= line.solution.stars.human,
                `${saved.prefs.LevelStars1} stars; the line earns ${line.solution.stars.human} even at a human pace`);
      await page.waitForFunction(() => window.bubbleGrove.saved() && window.bubbleGrove.syncs() > 0, null, POLL);
      await page.screenshot({ path: shotPath('tablet-768x1024-level1-won.png') });
      await page.reload({ waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 0, null, POLL_START);
      const again = await state(page);
      assert.equal(again.prefs.LevelStars1, saved.prefs.LevelStars1, 'the stars survived the reload');
      assert.deepEqual(page.problems, []);
      assert.deepEqual(again.errors, []);
    } finally {
      await ctx.close();
    }
  });
});
