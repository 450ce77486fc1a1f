// refit.test.mjs -- a phone turned while a screen is open: the screen is built again at the new shape and
// shows what the player had open (level selection's page, the Create screen's panel, a proof going on), and
// the stage covers the whole screen of a phone whose shape is no whole number of stage units (no dark line
// along an edge). Chromium's own policies; everything read goes through the DevTools protocol, every touch is
// real input. Screenshots go to $BG_WEB_SHOTS.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, openPage, shotPath, state, waitFor } from './page_kit.mjs';
import { usePage } from './page_kit.mjs';
import { tapStage } from './level_line.mjs';
import { decodePng } from './screen_pixels.mjs';

usePage();

const PORTRAIT = PHONE.viewport, LANDSCAPE = { width: PHONE.viewport.height, height: PHONE.viewport.width };
// The strip's x that shows each page of level selection.
const PAGE_X = [384, -481.2, -1441.7, -2354, -3267, -4180];

// Taps the named object where the game says it is.
async function tap(page, name) {
  const s = await state(page, [name]);
  const o = s.objects[name];
  assert.ok(o && o.exists && o.active, `${name} is not on the screen: ${JSON.stringify(o)}`);
  await tapStage(page, o.x, o.y);
}

// Turns the phone and waits until the screen has been built again at the new shape.
async function turn(page, size, scene) {
  const before = (await state(page)).view.stageHeight;
  await page.setViewportSize(size);
  const wanted = size.width > size.height ? 1024 : null;
  return waitFor(page, `scene ${scene} re-fitted to ${size.width} x ${size.height}`,
                 (s) => s.scene === scene && (wanted ? s.view.stageHeight === wanted : s.view.stageHeight !== before),
                 { timeout: 15000 });
}

// The page of level selection the strip stands at, once it has come to rest.
async function shownPage(page) {
  let x = null;
  for (let i = 0; i < 40; i++) {
    const s = await state(page, ['levelsHolder']);
    if (x !== null && Math.abs(s.objects.levelsHolder.x - x) < 0.01) break;
    x = s.objects.levelsHolder.x;
    await page.waitForTimeout(100);
  }
  const at = PAGE_X.findIndex((p) => Math.abs(p - x) < 1);
  assert.ok(at >= 0, `the strip stands between pages at x ${x}`);
  return at + 1;
}

describe('a phone turned', () => {
  test('on level selection keeps the page that was showing, both ways', async () => {
    const { ctx, page } = await openPage(PHONE);
    try {
      await waitFor(page, 'the menu', (s) => s.scene === 7, { timeout: 20000 });
      await page.waitForTimeout(1500); // the buttons pop in
      await tap(page, 'levelsBtn');
      await waitFor(page, 'level selection', (s) => s.scene === 2);
      await page.waitForTimeout(1000);
      await tap(page, 'nextBtn');
      await page.waitForTimeout(1000);
      await tap(page, 'nextBtn');
      assert.equal(await shownPage(page), 3, 'two taps on the arrow show page 3');
      await page.screenshot({ path: shotPath('refit-levels-page3.png') });
      await turn(page, LANDSCAPE, 2);
      await page.waitForTimeout(1000);
      await page.screenshot({ path: shotPath('refit-levels-page3-landscape.png') });
      assert.equal(await shownPage(page), 3, 'turned to landscape, page 3 still shows');
      await turn(page, PORTRAIT, 2);
      await page.waitForTimeout(1000);
      await page.screenshot({ path: shotPath('refit-levels-page3-back.png') });
      assert.equal(await shownPage(page), 3, 'turned back, page 3 still shows');
      // The arrows go on from there.
      await tap(page, 'nextBtn');
      assert.equal(await shownPage(page), 4);
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });

  // The Create screen with a board the solver needs a while for (two rows of four colours, a book of each),
  // the settings panel open.
  async function createWithBoard() {
    const { ctx, page } = await openPage(PHONE, '?seed=5');
    await waitFor(page, 'the menu', (s) => s.scene === 7, { timeout: 20000 });
    await page.waitForTimeout(1500);
    await tap(page, 'createBtn');
    await waitFor(page, 'the Create screen', (s) => s.scene === 8);
    await page.waitForTimeout(500);
    const kinds = ['ball1', 'ball2', 'ball3', 'ball4'];
    for (let row = 1; row <= 2; row++) {
      for (let col = 1; col <= 8; col++) {
        await tap(page, `pal_${kinds[(col + row) % 4]}`);
        await tap(page, `cell_${row}_${col}`);
      }
    }
    await tap(page, 'settingsBtn');
    for (const k of kinds) await tap(page, `stock_${k}`);
    const s = await state(page);
    assert.equal(s.editor.panel, 'settingsPanel');
    assert.equal(s.editor.balls.length, 16);
    return { ctx, page };
  }

  test('on the Create screen keeps the open panel', async () => {
    const { ctx, page } = await createWithBoard();
    try {
      await page.screenshot({ path: shotPath('refit-create-settings.png') });
      await turn(page, LANDSCAPE, 8);
      await page.waitForTimeout(800);
      await page.screenshot({ path: shotPath('refit-create-settings-landscape.png') });
      let s = await state(page, ['settingsPanel', 'settingsDone', 'panelBackdrop']);
      assert.equal(s.editor.panel, 'settingsPanel', 'the settings are still open');
      assert.ok(s.objects.settingsPanel.active && s.objects.settingsDone.active && s.objects.panelBackdrop.active,
                'and shown');
      assert.equal(s.editor.balls.length, 16, 'the board is kept');
      await turn(page, PORTRAIT, 8);
      await page.waitForTimeout(800);
      s = await state(page, ['settingsPanel']);
      assert.ok(s.editor.panel === 'settingsPanel' && s.objects.settingsPanel.active, 'turned back, still open');
      // Its button still closes it.
      await tap(page, 'settingsDone');
      s = await state(page, ['settingsPanel']);
      assert.equal(s.editor.panel, '');
      assert.ok(!s.objects.settingsPanel.active);
      assert.deepEqual(s.editor.problems, []);
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });

  test('on the Create screen lets a proof going on carry on to its answer', async () => {
    const { ctx, page } = await createWithBoard();
    try {
      await tap(page, 'settingsDone');
      await tap(page, 'proveBtn');
      let s = await state(page);
      assert.equal(s.editor.proof.running, true, 'the proof is going on before the turn');
      await turn(page, LANDSCAPE, 8);
      await page.screenshot({ path: shotPath('refit-create-proof-turned.png') });
      s = await state(page, ['proofPanel', 'proofCancel']);
      assert.equal(s.editor.panel, 'proofPanel', 'the proof panel is still open');
      assert.ok(s.objects.proofPanel.active && s.objects.proofCancel.active, 'with its cancel');
      s = await waitFor(page, 'the proof\'s answer', (x) => x.editor && !x.editor.proof.running, { timeout: 120000 });
      const turned = s.editor.proof;
      assert.ok(['winnable', 'not winnable'].includes(turned.status), `an answer: ${JSON.stringify(turned)}`);
      await page.waitForTimeout(500);
      await page.screenshot({ path: shotPath('refit-create-proof-answer.png') });
      // The same answer as a proof of the same board at the same shape that no turn met.
      await turn(page, PORTRAIT, 8);
      await tap(page, 'proofClose');
      await tap(page, 'proveBtn');
      s = await waitFor(page, 'the second proof\'s answer', (x) => x.editor && !x.editor.proof.running,
                        { timeout: 120000 });
      for (const k of ['status', 'shots', 'difficulty', 'line'])
        assert.deepEqual(turned[k], s.editor.proof[k], `the proof's ${k}, turned and not`);
      assert.deepEqual(page.problems, []);
    } finally {
      await ctx.close();
    }
  });
});

// The share of an edge's pixels that are black (the bars' colour), the edge taken one pixel thick.
function blackShare(image, edge) {
  const { width, height, pixels } = image;
  const points = [];
  if (edge === 'top' || edge === 'bottom') {
    const y = edge === 'top' ? 0 : height - 1;
    for (let x = 0; x < width; x++) points.push([x, y]);
  } else {
    const x = edge === 'left' ? 0 : width - 1;
    for (let y = 0; y < height; y++) points.push([x, y]);
  }
  const black = points.filter(([x, y]) => {
    const k = (y * width + x) * 3;
    return pixels[k] < 8 && pixels[k + 1] < 8 && pixels[k + 2] < 8;
  }).length;
  return black / points.length;
}

describe('the stage on a phone', () => {
  // Phones whose shape asks for a stage between 1024 and 1708 units that is no whole number of them.
  for (const [width, height, deviceScaleFactor] of [[360, 800, 3], [412, 915, 2.625], [390, 844, 3], [393, 873, 2.75]]) {
    test(`at ${width} x ${height} @${deviceScaleFactor} covers the screen to every edge`, async () => {
      const device = { ...PHONE, viewport: { width, height }, deviceScaleFactor };
      const { ctx, page } = await openPage(device);
      try {
        const s = await waitFor(page, 'the menu', (x) => x.scene === 7, { timeout: 20000 });
        assert.ok(s.view.stageHeight > 1024 && s.view.stageHeight < 1708, `a tall stage: ${s.view.stageHeight}`);
        await page.waitForTimeout(1500);
        const name = `refit-edges-${width}x${height}.png`;
        const image = decodePng(await page.screenshot({ path: shotPath(name) }));
        for (const edge of ['top', 'bottom', 'left', 'right'])
          assert.ok(blackShare(image, edge) < 0.5,
                    `the ${edge} edge is a dark line (${(100 * blackShare(image, edge)).toFixed(0)} % black) in ${name}`);
      } finally {
        await ctx.close();
      }
    });
  }
});
