// Runs Brimlet's pages in Debian's Chromium with a scripted host in place of the program.
//
// Documents are served from disk at the page's real origin through context.route: "/" and
// "/index.html" give the joined main page, "/toast.html" the toast page, "/icon/<id>" a
// generated PNG, and "/src/<page>/<file>" the page's source modules for tests that import one
// directly. `window.ipc` is a stand-in that records what the page sends; the host's pushes are
// the same script texts the program evaluates ("brimletReceive(…)").
import { chromium } from 'playwright-core';
import { readFile, mkdir } from 'node:fs/promises';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { iconPng } from './icon_png.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const pagesDir = process.env.BRIMLET_PAGES_DIR ?? join(repo, 'build/native-asan/pages');
export const sourcesDir = join(repo, 'src/web/pages');
export const screenshotDir = process.env.BRIMLET_SCREENSHOTS ?? join(repo, 'build/page-screenshots');
export const origin = 'http://brimlet.localhost:1';

const chromiumArgs = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic'];

export function launchBrowser() {
  return chromium.launch({ executablePath: process.env.BRIMLET_CHROMIUM ?? '/usr/bin/chromium', args: chromiumArgs });
}

const contentTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8' };

async function answer(route, missingIcons) {
  const url = new URL(route.request().url());
  const path = url.pathname;
  const file = async (p, type) => route.fulfill({ status: 200, contentType: type, body: await readFile(p) });
  if (path === '/' || path === '/index.html') return file(join(pagesDir, 'main.html'), contentTypes['.html']);
  if (path === '/toast.html') return file(join(pagesDir, 'toast.html'), contentTypes['.html']);
  if (path.startsWith('/icon/')) {
    const id = decodeURIComponent(path.slice('/icon/'.length));
    if (missingIcons.has(id)) return route.fulfill({ status: 404, contentType: 'image/png', body: '' });
    return route.fulfill({ status: 200, contentType: 'image/png', body: iconPng(id) });
  }
  if (path.startsWith('/src/')) {
    const local = normalize(join(sourcesDir, decodeURIComponent(path.slice('/src/'.length))));
    if (local.startsWith(sourcesDir + '/')) {
      try {
        return await file(local, contentTypes[extname(local)] ?? 'application/octet-stream');
      } catch { /* answered as not found below */ }
    }
  }
  return route.fulfill({ status: 404, contentType: 'text/plain', body: 'not found' });
}

function installIpcStandIn({ storage }) {
  // What the host defines before any page script: a frozen window.ipc the page cannot replace.
  const sent = [];
  Object.defineProperty(window, '__ipcSent', { value: sent });
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({ postMessage: text => sent.push(text) }),
    writable: false, configurable: false, enumerable: true,
  });
  if (!sessionStorage.getItem('__seeded')) {
    sessionStorage.setItem('__seeded', '1');
    for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
  }
}

// The program's state push: the document's JSON text as a script string, read by JSON.parse.
export function stateScript(document) {
  return `brimletReceive({type: 'state', state: JSON.parse(${JSON.stringify(JSON.stringify(document))})})`;
}

export class PageHandle {
  constructor(context, page, errors) {
    this.context = context;
    this.page = page;
    this.errors = errors;
  }

  // Every message the page has sent, parsed; the host takes only text, so anything else fails.
  async messages() {
    const raw = await this.page.evaluate(() => window.__ipcSent.slice());
    return raw.map(text => {
      if (typeof text !== 'string') throw new Error(`the page sent a ${typeof text}, not text`);
      return JSON.parse(text);
    });
  }

  async actions(name) {
    return (await this.messages()).filter(m => m.action === name);
  }

  async clearMessages() {
    await this.page.evaluate(() => { window.__ipcSent.length = 0; });
  }

  // The program's two script forms, evaluated as the program evaluates them.
  async pushState(document) {
    await this.page.evaluate(stateScript(document));
  }

  async receive(message) {
    await this.page.evaluate(`brimletReceive(${JSON.stringify(message)})`);
  }

  // Calls an exported function of one of the page's source modules inside the browser.
  async callModule(modulePath, name, ...args) {
    return this.page.evaluate(async ([path, fn, list]) => (await import(path))[fn](...list),
      [`/src/${modulePath}`, name, args]);
  }

  async screenshot(name) {
    await mkdir(screenshotDir, { recursive: true });
    const path = join(screenshotDir, `${name}.png`);
    await this.page.screenshot({ path });
    return path;
  }

  // Closing fails the test when a script of the page threw along the way.
  async close() {
    await this.context.close();
    if (this.errors.length) throw new Error(`the page threw: ${this.errors.map(e => e.message).join('; ')}`);
  }
}

export async function openPage(browser, {
  path = '/index.html', viewport = { width: 1100, height: 760 }, colorScheme = 'light',
  reducedMotion = 'no-preference', forcedColors = 'none', deviceScaleFactor = 1, storage = {}, missingIcons = [],
} = {}) {
  const context = await browser.newContext({ viewport, colorScheme, reducedMotion, forcedColors, deviceScaleFactor });
  const missing = new Set(missingIcons);
  await context.route(`${origin}/**`, route => answer(route, missing));
  await context.addInitScript(installIpcStandIn, { storage });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e));
  await page.goto(origin + path);
  return new PageHandle(context, page, errors);
}

// Opens the main page, pushes `state` (when given), forgets the "ready" and runs the test body;
// the page is closed (and checked for script errors) whatever happens.
export async function withPage(browser, state, run, options) {
  const host = await openPage(browser, options);
  if (state) await host.pushState(state);
  await host.clearMessages();
  try {
    await run(host, host.page);
  } finally {
    await host.close();
  }
}
