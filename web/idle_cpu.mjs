// idle_cpu.mjs -- how much processor time the page takes while the player does nothing: a phone-sized page in
// Debian's Chromium (software WebGL, as on this machine), a level paused through the back gesture, and the CPU
// time of every Chromium process (the page, its drawing, the browser) over a stretch of seconds, as a share of
// one core. A measurement for the notes, not a test:
//
//   node web/idle_cpu.mjs [page folder] [seconds]     (default build-web/page, 10 s)
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = resolve(process.argv[2] || join(here, '../build-web/page'));
const seconds = Number(process.argv[3] || 10);
const ticks = 100; // clock ticks per second of /proc's times (Linux's USER_HZ)

// The processes of the browser that runs with this profile folder (each of them names it on its command line).
function browserProcesses(profile) {
  const out = [];
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      if (readFileSync(`/proc/${d}/cmdline`, 'utf8').includes(profile)) out.push(Number(d));
    } catch {
      // gone meanwhile
    }
  }
  return out;
}

// User and system CPU seconds of those processes.
function cpuSeconds(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += (Number(f[11]) + Number(f[12])) / ticks;
    } catch {
      // gone meanwhile
    }
  }
  return sum;
}

const { server, url } = await serve(pageDir);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = mkdtempSync(join(tmpdir(), 'bg-idle-cpu-'));
const ctx = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.BG_CHROMIUM || '/usr/bin/chromium', headless: true, args,
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
try {
  const page = ctx.pages()[0] || (await ctx.newPage());
  const cdp = await ctx.newCDPSession(page);
  const ev = async (e) => (await cdp.send('Runtime.evaluate', { expression: e, returnByValue: true })).result.value;
  await page.goto(url + '?level=10&seed=5');
  const until = async (e) => { while (!(await ev(e))) await page.waitForTimeout(100); };
  await until('!!(window.bubbleGrove && window.bubbleGrove.frames() > 0)');
  await until('window.bubbleGrove.state().scene === 1');
  await page.waitForTimeout(3000);
  // The back gesture pauses the level (the page's own history entry is set by the first touch).
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 835 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(500);
  await page.goBack();
  await until('window.bubbleGrove.state().paused');
  await page.waitForTimeout(2000);
  const pids = browserProcesses(profile);
  const f0 = await ev('window.bubbleGrove.frames()');
  const c0 = cpuSeconds(pids), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const c1 = cpuSeconds(pids), t1 = Date.now();
  const f1 = await ev('window.bubbleGrove.frames()');
  const wall = (t1 - t0) / 1000;
  console.log(JSON.stringify({ paused: true, seconds: wall, cpuShareOfOneCore: +((c1 - c0) / wall).toFixed(3),
                               gameFramesPerSecond: +((f1 - f0) / wall).toFixed(1), processes: pids.length }));
} finally {
  await ctx.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
