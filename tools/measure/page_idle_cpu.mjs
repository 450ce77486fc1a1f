// page_idle_cpu.mjs -- what the browser page costs while a level stands paused: the page's main thread (the
// time Chromium's renderer spends in tasks, from its own performance metrics) and the CPU of the renderer and
// GPU processes (SwiftShader draws WebGL on the processor here), as a percentage of one core.
//
//   node tools/measure/page_idle_cpu.mjs PAGE_DIR [PAGE_DIR...] [--seconds 10] [--rounds 3]
//
// Each PAGE_DIR is a built page (build-web/page); the pages are measured in turn, round after round, in
// Debian's Chromium through playwright-core (web/node_modules: cd web && npm ci). Prints a markdown table.
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = resolve(here, '../../web');
const { chromium } = createRequire(join(web, 'package.json'))('playwright-core');
const { serve } = await import(pathToFileURL(join(web, 'serve.mjs')).href);

const args = process.argv.slice(2);
const pages = [];
let seconds = 10, rounds = 3;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--rounds') rounds = Number(args[++i]);
  else pages.push(resolve(args[i]));
}
if (!pages.length) {
  console.error('usage: node tools/measure/page_idle_cpu.mjs PAGE_DIR [PAGE_DIR...] [--seconds 10] [--rounds 3]');
  process.exit(2);
}

const TICK = 100; // clock ticks a second on Linux
function children() {
  const kids = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(name));
    } catch { /* gone */ }
  }
  return kids;
}
function tree(pid) {
  const kids = children(), out = [], todo = [pid];
  while (todo.length) {
    const p = todo.pop();
    out.push(p);
    todo.push(...(kids.get(p) || []));
  }
  return out;
}
function cpuOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(f[11]) + Number(f[12])) / TICK;
  } catch { return 0; }
}
function kindOf(pid) {
  try {
    const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    const m = cmd.match(/--type=([a-z-]+)/);
    return m ? m[1] : (cmd.includes('chrom') ? 'browser' : 'node');
  } catch { return 'gone'; }
}
function byKind(pid) {
  const out = {};
  for (const p of tree(pid)) {
    const k = kindOf(p);
    out[k] = (out[k] || 0) + cpuOf(p);
  }
  return out;
}

async function measure(pageDir) {
  const { server, url } = await serve(pageDir);
  const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: launchArgs });
  try {
    const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1 });
    const page = await ctx.newPage();
    await page.goto(url + '?level=54');
    await page.waitForFunction(() => window.bubbleGrove && window.bubbleGrove.frames() > 30, null, { timeout: 60000 });
    await page.waitForTimeout(3000);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.bubbleGrove.state([]).paused === true, null, { timeout: 10000, polling: 100 });
    await page.waitForTimeout(2000);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    // Chromium runs as children of this node process; the kinds come from their command lines.
    const pid = process.pid;
    const m0 = await metric(), c0 = pid ? byKind(pid) : {}, t0 = Date.now();
    const f0 = await page.evaluate(() => window.bubbleGrove.frames());
    await page.waitForTimeout(seconds * 1000);
    const m1 = await metric(), c1 = pid ? byKind(pid) : {}, t1 = Date.now();
    const f1 = await page.evaluate(() => window.bubbleGrove.frames());
    const span = (t1 - t0) / 1000;
    const pct = (k) => (100 * ((c1[k] || 0) - (c0[k] || 0))) / span;
    return {
      mainThread: (100 * (m1.TaskDuration - m0.TaskDuration)) / span,
      renderer: pct('renderer'), gpu: pct('gpu-process'), gameFrames: (f1 - f0) / span,
    };
  } finally {
    await browser.close();
    await new Promise((ok) => server.close(ok));
  }
}

const results = pages.map(() => []);
for (let r = 0; r < rounds; ++r) {
  for (let i = 0; i < pages.length; ++i) results[i].push(await measure(pages[i]));
  console.error(`round ${r + 1} of ${rounds} done`);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
console.log(`\nlevel 54 paused, ${seconds} s, ${rounds} rounds, medians, % of one core\n`);
console.log('| page | main thread (tasks) | renderer process | GPU process | game frames a second |');
console.log('|---|---|---|---|---|');
pages.forEach((p, i) => {
  const col = (k) => median(results[i].map((x) => x[k])).toFixed(1);
  console.log(`| ${p} | ${col('mainThread')} | ${col('renderer')} | ${col('gpu')} | ${col('gameFrames')} |`);
});
