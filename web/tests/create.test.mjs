// create.test.mjs -- the Create screen on a phone: a level built by touch (from the menu's Create button, the
// palette, the cells, the settings' stock), proven while the game's frames keep their 30 a second (counted on
// the page's own clock), its share link opened in a new page playing the same board; a damaged link says
// why. Every touch is real input; everything read goes through the DevTools protocol. Screenshots go to
// $BG_WEB_SHOTS.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, cdpEval, cdpWait, openPage, shotPath, state, waitFor } from './page_kit.mjs';
import { usePage } from './page_kit.mjs';
import { tapStage } from './level_line.mjs';

usePage();

// Taps the named object where the game says it is.
async function tap(page, name) {
  const s = await state(page, [name]);
  const o = s.objects[name];
  assert.ok(o && o.exists && o.active, `${name} is not on the screen: ${JSON.stringify(o)}`);
  await tapStage(page, o.x, o.y);
}

// Game frames a second and the page's clock between two readings.
const reading = (page) => cdpEval(page, '({ frames: window.bubbleGrove.frames(), t: performance.now() })');

describe('the Create screen', () => {
  test('a level built by touch is proven at 30 frames a second and its link plays the same board', async () => {
    const { ctx, page } = await openPage(PHONE, '?seed=5');
    await waitFor(page, 'the menu', (s) => s.scene === 7);
    await page.waitForTimeout(1500); // the buttons pop in
    await tap(page, 'createBtn');
    await waitFor(page, 'the Create screen', (s) => s.scene === 8);
    await page.waitForTimeout(500);

    // Two reds and two blues under the top edge, one of each in the book.
    await tap(page, 'pal_ball1');
    for (const c of ['cell_1_1', 'cell_1_2']) await tap(page, c);
    await tap(page, 'pal_ball4');
    for (const c of ['cell_1_3', 'cell_1_4']) await tap(page, c);
    let s = await state(page);
    assert.equal(s.editor.balls.length, 4, JSON.stringify(s.editor.balls));
    assert.equal(s.editor.problems[0].place, 'stock', 'an empty book is the check\'s one problem');
    await page.screenshot({ path: shotPath('create-phone-painted.png') });
    await tap(page, 'settingsBtn');
    await tap(page, 'stock_ball1');
    await tap(page, 'stock_ball4');
    await page.screenshot({ path: shotPath('create-phone-settings.png') });
    await tap(page, 'settingsDone');
    s = await state(page);
    assert.deepEqual(s.editor.problems, []);
    assert.deepEqual(s.editor.stock, [{ kind: 'ball1', count: 1 }, { kind: 'ball4', count: 1 }]);

    // The proof, in slices of the frames: the game's frames are counted from the tap to the answer and a
    // second past it.
    const before = await reading(page);
    await tap(page, 'proveBtn');
    await page.screenshot({ path: shotPath('create-phone-proof-running.png') });
    s = await waitFor(page, 'the proof\'s answer', (x) => x.editor && !x.editor.proof.running, { timeout: 120000 });
    await page.waitForTimeout(1000);
    const after = await reading(page);
    const seconds = (after.t - before.t) / 1000, rate = (after.frames - before.frames) / seconds;
    console.log(`proof answered; ${rate.toFixed(2)} game frames a second over ${seconds.toFixed(1)} s`);
    assert.equal(s.editor.proof.threaded, false, 'the page proves in slices of its frames');
    assert.equal(s.editor.proof.status, 'winnable', JSON.stringify(s.editor.proof));
    assert.ok(s.editor.proof.shots >= 1);
    assert.ok(Math.abs(rate - 30) <= 1.5, `${rate} game frames a second while proving`);
    await page.screenshot({ path: shotPath('create-phone-proof-answer.png') });
    await tap(page, 'proofClose');
    await tap(page, 'ownBtn');
    s = await state(page);
    assert.equal(s.editor.own.length, 1);
    assert.equal(s.editor.own[0].proof, 'winnable');
    await page.screenshot({ path: shotPath('create-phone-own-levels.png') });
    await tap(page, 'ownClose');

    // Share: the page copies a link to itself that opens the level.
    await tap(page, 'shareBtn');
    await tap(page, 'shareCopy');
    const code = (await state(page)).editor.code;
    const link = await cdpEval(page, 'window.bgLastLink');
    assert.ok(code.length > 8, code);
    assert.ok(link.endsWith('?play=' + encodeURIComponent(code)), link);
    await page.screenshot({ path: shotPath('create-phone-share.png') });
    // Where the board's cells are on this stage: the balls the new page must show.
    const cells = ['cell_1_1', 'cell_1_2', 'cell_1_3', 'cell_1_4'];
    const drawn = (await state(page, cells)).objects;
    const expected = [['ball1', drawn.cell_1_1], ['ball1', drawn.cell_1_2], ['ball4', drawn.cell_1_3],
                      ['ball4', drawn.cell_1_4]].map(([k, o]) => `${k}@${Math.round(o.x)},${Math.round(o.y)}`).sort();
    await ctx.close();

    const opened = await openPage(PHONE, link.slice(link.indexOf('?')));
    const game = await waitFor(opened.page, 'the shared level in the game', (x) => x.scene === 1 && x.balls);
    const board = game.balls.filter((b) => b.y > 300).map((b) => `${b.kind}@${Math.round(b.x)},${Math.round(b.y)}`)
      .sort();
    assert.deepEqual(board, expected, 'the link plays the board that was built');
    assert.deepEqual(opened.page.problems, []);
    await opened.page.waitForTimeout(1500); // the loading screen fades
    await opened.page.screenshot({ path: shotPath('create-phone-link-plays.png') });
    await opened.ctx.close();
  });

  test('a code pasted in the page\'s box opens on the Create screen', async () => {
    const { ctx, page } = await openPage(PHONE, '?seed=5');
    await waitFor(page, 'the menu', (s) => s.scene === 7);
    await page.waitForTimeout(1500);
    await tap(page, 'createBtn');
    await waitFor(page, 'the Create screen', (s) => s.scene === 8);
    await page.waitForTimeout(500);
    await tap(page, 'shareBtn');
    await tap(page, 'sharePaste');
    await cdpWait(page, "!document.getElementById('paste').hidden");
    // Typed (or pasted) into the box as a player's input, then its button tapped.
    const box = await cdpEval(page, "(() => { const r = document.getElementById('pasteText').getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()");
    await page.touchscreen.tap(box.x, box.y);
    await page.cdp.send('Input.insertText', { text: 'tgEDAAEBAoAAAAD_ALCCAAKAuwH_AMIHitQ' });
    await page.screenshot({ path: shotPath('create-phone-paste-box.png') });
    const ok = await cdpEval(page, "(() => { const r = document.getElementById('pasteOk').getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()");
    await page.touchscreen.tap(ok.x, ok.y);
    const s = await waitFor(page, 'the level pasted in', (x) => x.editor && x.editor.balls.length === 6);
    assert.equal(s.editor.own.length, 1);
    assert.equal(s.editor.own[0].imported, true);
    assert.equal(s.editor.own[0].proof, 'not proven');
    assert.equal(await cdpEval(page, "document.getElementById('paste').hidden"), true);
    await ctx.close();
  });

  test('a damaged link opens the Create screen saying so', async () => {
    const { ctx, page } = await openPage(PHONE, '?play=tgEDAAEBAoAAAAD_ALCCAAKAuwH_AMIHitX');
    const s = await waitFor(page, 'the Create screen saying why',
                            (x) => x.scene === 8 && x.notices.some((n) => n.includes('cannot be opened')));
    await page.waitForTimeout(500); // the panel pops in
    await page.screenshot({ path: shotPath('create-phone-bad-link.png') });
    // The reason in full on the share panel, a few words to a line (the note over the board keeps to one
    // short line that a phone can read), with its paste button to try another code.
    const shown = await state(page, ['sharePaste']);
    await ctx.close();
    assert.equal(s.editor.balls.length, 0, 'nothing of a bad code is taken');
    assert.equal(shown.editor.panel, 'sharePanel');
    const note = shown.editor.shareNote;
    assert.ok(note.replace(/\n/g, ' ').includes('not a level code'), JSON.stringify(note));
    for (const line of note.split('\n')) assert.ok(line.length <= 40, `a line too long for the panel: ${line}`);
    assert.ok(shown.objects.sharePaste.active);
    for (const n of shown.notices) assert.ok(n.length <= 40, `a note too long to read on a phone: ${n}`);
  });
});
