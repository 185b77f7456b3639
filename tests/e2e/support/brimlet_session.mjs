// One Brimlet.exe under the rig's Wine with its main page in Chromium through the page bridge.
import { spawn, execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, writeFile, rm, chmod, rename, mkdir } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.BRIMLET_WINDOWS_BUILD ?? join(repo, 'build/windows');
const rigDir = process.env.BRIMLET_RIG_DIR ?? join(repo, 'build/rig');

const chromiumArgs = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic'];

// The rig's environment file: `export NAME=VALUE` lines, values as the shell quoted them.
async function rigEnvironment() {
  const text = await readFile(join(rigDir, 'env'), 'utf8');
  const env = { ...process.env };
  for (const line of text.split('\n')) {
    const m = /^export ([A-Z_]+)=(.*)$/.exec(line);
    if (m) env[m[1]] = m[2].replace(/\\(.)/g, '$1');
  }
  return env;
}

export async function waitFor(what, probe, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 100));
  }
}

export class BrimletSession {
  static async start({ windows = [] } = {}) {
    const s = new BrimletSession();
    await s.#start(windows);
    return s;
  }

  #processes = [];
  #movedLayouts = null;

  async #start(windows) {
    this.env = await rigEnvironment();
    this.dir = await mkdtemp(join(tmpdir(), 'brimlet-e2e-'));
    const wine = (...args) => execFileSync('wine', args, { env: this.env, encoding: 'utf8' }).replace(/\r/g, '').trim();
    const winepath = p => execFileSync('winepath', ['-w', p], { env: this.env, encoding: 'utf8' }).trim();

    // The layouts file lives in the prefix's profile: keep whatever was there and start empty.
    const appData = execFileSync('winepath', ['-u', wine('cmd', '/c', 'echo %APPDATA%')],
      { env: this.env, encoding: 'utf8' }).trim();
    this.layoutsFile = join(appData, 'Brimlet', 'layouts.json');
    await mkdir(dirname(this.layoutsFile), { recursive: true });
    if (existsSync(this.layoutsFile)) {
      this.#movedLayouts = join(this.dir, 'layouts.json.before');
      await rename(this.layoutsFile, this.#movedLayouts);
    }

    // Outside links: Wine's browser launcher runs this recorder instead of a browser.
    this.openedFile = join(this.dir, 'opened-urls.txt');
    const recorder = join(this.dir, 'record-url');
    await writeFile(recorder, `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a" >> '${this.openedFile}'; done\n`);
    await chmod(recorder, 0o755);
    wine('reg', 'add', 'HKCU\\Software\\Wine\\WineBrowser', '/v', 'Browsers', '/d', recorder, '/f');

    if (windows.length) {
      const args = windows.flatMap(w => ['--window', w]);
      const fixture = this.#spawn(join(build, 'tests/fixtures/window_fixture.exe'), args);
      await waitFor('the window fixture', () => fixture.output.includes('ready pid='));
    }

    // Brimlet runs as the prefix's installed copy: one started from elsewhere would install
    // itself there and hand over, and the test would follow a process that is gone.
    const localAppData = execFileSync('winepath', ['-u', wine('cmd', '/c', 'echo %LOCALAPPDATA%')],
      { env: this.env, encoding: 'utf8' }).trim();
    const installed = join(localAppData, 'Programs', 'Brimlet', 'Brimlet.exe');
    await mkdir(dirname(installed), { recursive: true });
    await copyFile(join(build, 'src/app/Brimlet.exe'), installed);

    const addressFile = join(this.dir, 'bridge-address.txt');
    this.#spawn(installed, [], { BRIMLET_PAGE_BRIDGE: winepath(addressFile) });
    const address = await waitFor('the bridge address', async () =>
      existsSync(addressFile) ? (await readFile(addressFile, 'utf8')).trim() : null);
    this.address = address;
    this.origin = new URL(address).origin;

    this.browser = await chromium.launch({ executablePath: process.env.BRIMLET_CHROMIUM ?? '/usr/bin/chromium', args: chromiumArgs });
    this.page = await this.browser.newPage();
    // Everything the program sends the page, in order, whatever the page does with it.
    await this.page.addInitScript(() => {
      window.brimletReceived = [];
      let pageReceive = null;
      Object.defineProperty(window, 'brimletReceive', {
        configurable: true,
        get: () => message => { window.brimletReceived.push(message); pageReceive?.(message); },
        set: f => { pageReceive = f; },
      });
    });
    await this.page.goto(address);
  }

  #spawn(exe, args, extraEnv = {}) {
    const child = spawn('wine', [exe, ...args], { env: { ...this.env, ...extraEnv }, stdio: ['ignore', 'pipe', 'pipe'] });
    child.output = '';
    child.stdout.on('data', d => { child.output += d; });
    child.stderr.on('data', d => { child.output += d; });
    this.#processes.push(child);
    return child;
  }

  // The state documents the page has received so far.
  states() {
    return this.page.evaluate(() => window.brimletReceived.filter(m => m.type === 'state').map(m => m.state));
  }

  async openedUrls() {
    return existsSync(this.openedFile) ? (await readFile(this.openedFile, 'utf8')).split('\n').filter(Boolean) : [];
  }

  async stop() {
    await this.browser?.close();
    for (const child of this.#processes.reverse()) {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise(r => { child.once('exit', r); setTimeout(r, 3000); });
      }
    }
    try {
      execFileSync('wine', ['reg', 'delete', 'HKCU\\Software\\Wine\\WineBrowser', '/v', 'Browsers', '/f'], { env: this.env, stdio: 'ignore' });
    } catch { /* already gone */ }
    if (this.layoutsFile) await rm(this.layoutsFile, { force: true });
    if (this.#movedLayouts) await rename(this.#movedLayouts, this.layoutsFile);
    await rm(this.dir, { recursive: true, force: true });
  }
}
