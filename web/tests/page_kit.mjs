// page_kit.mjs -- what the page's browser tests share: Debian's Chromium through playwright-core, the built page
// served over local HTTP, pages opened as a phone or a tablet, the game's state and waits on it, screenshots.
// Each test file calls usePage() once at its top: that file's browser and server start before its tests.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '../..');
const pageDirectory = resolve(process.env.BG_WEB_PAGE || join(here, '../../build-web/page'));
const shotDir = resolve(process.env.BG_WEB_SHOTS || join(here, '../../build-web/screenshots'));
export const browserPath = process.env.BG_CHROMIUM || '/usr/bin/chromium';

// Polled on a timer: a page busy drawing can starve polling on its animation frames.
export const POLL = { timeout: 30000, polling: 100 };
export const POLL_START = { timeout: 60000, polling: 100 };
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const TABLET = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

let browser, server, base, launchArgs;

// The browser and the page's server for the tests of the calling file.
export function usePage() {
  before(async () => {
    assert.ok(existsSync(join(pageDirectory, 'index.html')), `no page at ${pageDirectory}: build it with scripts/web --build`);
    mkdirSync(shotDir, { recursive: true });
    ({ server, url: base } = await serve(pageDirectory));
    // WebGL through SwiftShader (no GPU here); no vsync and no frame-rate limit, so that the display's
    // refresh is whatever the machine manages: Chromium's own 60 Hz, drawn in software on a loaded machine,
    // misses ticks and falls to 20 Hz, too few for the tests that count the game's frames on the page's clock.
    // BG_WEB_DISPLAY=60 keeps Chromium's own refresh instead, for the files that count no frames: a page
    // redrawn as fast as the cores allow takes the CPU the game and the other tests' pages need (scripts/web
    // sets it for them). The autoplay policy is Chromium's own, as a player has it.
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
    if (process.env.BG_WEB_DISPLAY !== '60') args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    launchArgs = args;
    browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
  });
  after(async () => {
    await browser?.close();
    await new Promise((ok) => (server ? server.close(ok) : ok()));
  });
}

export const pageUrl = () => base;
// The bytes of files' content the page's server has sent so far.
export const bytesServed = () => server.bytesSent;
export const pageDir = () => pageDirectory;
export const newContext = (device) => browser.newContext(device);
export const browserArgs = () => launchArgs;

// Evaluates an expression in the page through the DevTools protocol, as no player's gesture: Playwright's own
// page.evaluate counts as one (it would let the page's sound start, for one), so the kit reads the page this way.
export async function cdpEval(page, expression) {
  // A page that stopped answering (stuck in a dialog, crashed) fails the test instead of holding it for ever.
  let timer;
  const late = new Promise((_, no) => {
    timer = setTimeout(() => no(new Error(`the page did not answer ${expression.slice(0, 80)} in 60 s`)), 60000);
  });
  const r = await Promise.race([page.cdp.send('Runtime.evaluate', { expression, returnByValue: true,
                                                                    awaitPromise: true, userGesture: false }),
                                late]).finally(() => clearTimeout(timer));
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Polls an expression through cdpEval until it is true; returns its value.
export async function cdpWait(page, expression, { timeout = 30000, polling = 100 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await cdpEval(page, expression);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
    await new Promise((ok) => setTimeout(ok, polling));
  }
}

// Waits for the game's first frame.
export async function started(page) {
  await cdpWait(page, '!!(window.bubbleGrove && window.bubbleGrove.frames() > 0)', POLL_START);
}

// A new page with its own storage (or the given context's); console errors and page errors are kept for the
// checks.
export async function openPage(device, query = '', { context, initScript, beforeGoto } = {}) {
  const ctx = context || (await browser.newContext(device));
  if (initScript) await ctx.addInitScript(initScript);
  const page = await ctx.newPage();
  // A machine busy with other work draws a phone's 1170 x 2532 pixels slowly in software.
  page.setDefaultTimeout(60000);
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
  page.cdp = await ctx.newCDPSession(page);
  if (beforeGoto) await beforeGoto(page);
  // The page's own loading (the program and the data, fetched by its script) is waited for by the game's start.
  await page.goto(base + query, { waitUntil: 'domcontentloaded' });
  await started(page);
  return { ctx, page };
}

export const state = (page, names = []) => cdpEval(page, `window.bubbleGrove.state(${JSON.stringify(names)})`);

export async function waitFor(page, what, test, { names = [], timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await state(page, names);
    if (test(s)) return s;
    await page.waitForTimeout(50);
  }
  assert.fail(`timed out waiting for ${what}; the game stood at ${JSON.stringify(s).slice(0, 600)}`);
}

// What the browser says when a tab is put behind another or in front again; headless Chromium keeps every page
// visible, so the page is told the way a browser tells it.
export async function setHidden(page, hidden) {
  await cdpEval(page, `(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
    document.dispatchEvent(new Event('visibilitychange'));
    return true;
  })()`);
}

export function shotPath(name) { return join(shotDir, name); }
