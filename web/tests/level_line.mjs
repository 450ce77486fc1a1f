// level_line.mjs -- the game played by touch as a player would: taps at stage points, a level's opening (its
// pages' OK, a puzzle's book, queue and start), shots aimed at the lowest ball on the board of the launcher's
// colour, and a scripted line (the solver's, as the headless runner replays it) played
// by touch. The page reports where the stage is (bubbleGrove.state().view), so the touches land on the
// stage points whatever the screen.

const sleep = (page, ms) => page.waitForTimeout(ms);

// Read through the DevTools protocol, as no gesture of the player's (page_kit.mjs).
async function evaluate(page, expression) {
  let timer;
  const late = new Promise((_, no) => {
    timer = setTimeout(() => no(new Error(`the page did not answer ${expression.slice(0, 80)} in 60 s`)), 60000);
  });
  const r = await Promise.race([page.cdp.send('Runtime.evaluate', { expression, returnByValue: true }), late])
    .finally(() => clearTimeout(timer));
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}

async function stateOf(page, names = []) {
  return evaluate(page, `window.bubbleGrove.state(${JSON.stringify(names)})`);
}

// Waits until the game has run n more frames, so that each touch phase reaches a frame of its own. A frame
// that loads a scene uploads its pictures, which takes seconds in a software-drawn browser (SwiftShader) on a
// small or busy machine; a game that stopped still fails here.
async function frames(page, n) {
  const start = await evaluate(page, 'window.bubbleGrove.frames()');
  const end = Date.now() + 60000;
  while ((await evaluate(page, 'window.bubbleGrove.frames()')) < start + n) {
    if (Date.now() > end) {
      const now = await evaluate(page, '[window.bubbleGrove.frames(), window.bubbleGrove.state().animationFrames]');
      throw new Error(`the game ran no ${n} frames in 60 s (from ${start}, now ${now})`);
    }
    await sleep(page, 20);
  }
}

function pagePoint(view, x, y) {
  return { x: view.left + x * view.scale, y: view.top - y * view.scale };
}

export async function touch(page, type, point) {
  const cdp = page.cdp;
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

// A finger down and up at a stage point.
export async function tapStage(page, x, y) {
  const { view } = await stateOf(page);
  const p = pagePoint(view, x, y);
  await touch(page, 'touchStart', p);
  await frames(page, 2);
  await touch(page, 'touchEnd', p);
  await frames(page, 2);
}

// Aims by dragging from a little above the launcher to the target, and lets go there.
export async function shoot(page, x, y) {
  const s = await stateOf(page);
  const from = { x: s.ballShoot.x, y: s.ballShoot.y + 120 };
  await touch(page, 'touchStart', pagePoint(s.view, from.x, from.y));
  await frames(page, 2);
  for (const k of [0.5, 1]) {
    await touch(page, 'touchMove', pagePoint(s.view, from.x + (x - from.x) * k, from.y + (y - from.y) * k));
    await frames(page, 2);
  }
  await touch(page, 'touchEnd', pagePoint(s.view, x, y));
  await frames(page, 2);
}

// Gets a level to where a ball can be aimed, as a player does: the opening pages' OK; in a puzzle level the
// book, a ball of each of its first kinds for the queue (`queue` of them), and the start button.
export async function dismissOpening(page, { timeout = 30000, queue = 3 } = {}) {
  const names = ['hintOk', 'startBtn', 'bottom_book', 'inventarBook'];
  for (let k = 1; k <= 6; k++) names.push(`btnBall${k}`);
  const end = Date.now() + timeout;
  let s, queued = 0;
  while (Date.now() < end) {
    s = await stateOf(page, names);
    if (s.ready) return s;
    const o = s.objects;
    const shown = (n) => o[n] && o[n].exists && o[n].active;
    const stock = [1, 2, 3, 4, 5, 6].map((k) => `btnBall${k}`).filter(shown);
    if (shown('hintOk')) await tapStage(page, o.hintOk.x, o.hintOk.y);
    else if (stock.length && queued < queue) {
      const b = o[stock[queued % stock.length]];
      await tapStage(page, b.x, b.y);
      queued++;
    } else if (shown('startBtn')) await tapStage(page, o.startBtn.x, o.startBtn.y);
    else if (shown('bottom_book') && !stock.length) await tapStage(page, o.bottom_book.x, o.bottom_book.y);
    await sleep(page, 500);
  }
  throw new Error(`level ${s.levelSelected} never became ready to aim: ${JSON.stringify(s).slice(0, 500)}`);
}

// Waits until the shot has settled: ready again, won or lost.
async function settled(page, timeout = 20000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await stateOf(page);
    if (s.ready || s.state === 'won' || s.state === 'lost') return s;
    await sleep(page, 100);
  }
  throw new Error(`a shot did not settle: ${JSON.stringify(s).slice(0, 500)}`);
}

// One shot at the lowest ball of the launcher's colour (the nearest to the launcher on a tie); returns the
// state once it has settled and the board before it.
export async function playShot(page) {
  const before = await stateOf(page);
  const kind = before.ballShoot.kind;
  // The board's balls: the launcher's own ball is in the list too, at the bottom.
  const board = before.balls.filter((b) => b.y > before.ballShoot.y + 79);
  const same = board.filter((b) => b.kind === kind);
  const pool = same.length ? same : board;
  pool.sort((a, b) => a.y - b.y || Math.abs(a.x - before.ballShoot.x) - Math.abs(b.x - before.ballShoot.x));
  const target = pool[0];
  await shoot(page, target.x, target.y);
  return { before, after: await settled(page) };
}

// Waits until the game is ready to aim again, or the level has ended.
async function readyOrEnded(page, timeout = 20000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await stateOf(page);
    if (s.ready || s.state === 'won' || s.state === 'lost') return s;
    await sleep(page, 50);
  }
  throw new Error(`the game was never ready to aim again: ${JSON.stringify(s).slice(0, 500)}`);
}

// Plays a scenario's actions (the headless runner's form, stage units) by touch: `down`, `move` and `up` are a
// finger's phases, each held for a game frame of its own; `shoot` is a finger down at the point and up there,
// then the wait for the next ball; `frames` and `wait` let the game run; `until` waits for "ready", "won" or
// "lost". Returns the state at the end and the count of shots.
export async function playLine(page, actions) {
  let point = null;
  let shots = 0;
  for (const a of actions) {
    const { view } = await stateOf(page);
    if (a.down || a.move) {
      point = pagePoint(view, ...(a.down || a.move));
      await touch(page, a.down ? 'touchStart' : 'touchMove', point);
      await frames(page, 2);
    } else if (a.up) {
      await touch(page, 'touchEnd', point);
      await frames(page, 2);
    } else if (a.shoot) {
      const p = pagePoint(view, ...a.shoot);
      await touch(page, 'touchStart', p);
      await frames(page, 2);
      await touch(page, 'touchEnd', p);
      await frames(page, 3);
      shots++;
      const s = await readyOrEnded(page);
      if (s.state !== 'playing') return { state: s, shots };
    } else if (a.frames) {
      await frames(page, a.frames);
    } else if (a.wait) {
      await frames(page, Math.max(1, Math.round(a.wait * 30)));
    } else if (a.until) {
      if (!['ready', 'won', 'lost'].includes(a.until)) throw new Error(`no touch form for until ${a.until}`);
      const end = Date.now() + (a.timeout || 10) * 1000 + 10000;
      let s = await stateOf(page);
      while (!(a.until === 'ready' ? s.ready : s.state === a.until) && Date.now() < end) {
        await sleep(page, 50);
        s = await stateOf(page);
      }
    } else {
      throw new Error(`no touch form for the action ${JSON.stringify(a)}`);
    }
  }
  return { state: await stateOf(page), shots };
}
