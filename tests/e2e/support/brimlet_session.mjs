// One Brimlet.exe under the rig's Wine with its pages in Chromium, through either host: the page
// bridge (the default), or the WebView2 host on the stand-in loader (host 'webview2', or
// BRIMLET_E2E_HOST=webview2 for a whole run), whose views are pages of the stand-in's driver.
import { spawn, execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, writeFile, rm, chmod, rename, mkdir } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { StandinDriver } from '../../webview2_standin/driver.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.BRIMLET_WINDOWS_BUILD ?? join(repo, 'build/windows');
const rigDir = process.env.BRIMLET_RIG_DIR ?? join(repo, 'build/rig');
// The test build of Brimlet.exe that carries the stand-in loader in place of the SDK's.
const standinProgram = process.env.BRIMLET_STANDIN_PROGRAM ?? join(build, 'tests/webview2_standin/program/Brimlet.exe');
const chromiumPath = process.env.BRIMLET_CHROMIUM ?? '/usr/bin/chromium';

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

// A Wine tool's output. Its errors are asked for (the rig runs Wine with every channel off), so
// that a call that fails says why: such a call once failed with no word at all.
function wineTool(env, command, args) {
  try {
    return execFileSync(command, args, { env: { ...env, WINEDEBUG: 'err+all,fixme-all' }, encoding: 'utf8' })
      .replace(/\r/g, '').trim();
  } catch (e) {
    const said = String(e.stderr ?? '').trim() || 'nothing on stderr';
    throw new Error(`${command} ${args.join(' ')} failed (status ${e.status}, signal ${e.signal}): ${said}`);
  }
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

// Everything the program sends a page, in order, whatever the page does with it.
function recordReceived() {
  window.brimletReceived = [];
  let pageReceive = null;
  Object.defineProperty(window, 'brimletReceive', {
    configurable: true,
    get: () => message => { window.brimletReceived.push(message); pageReceive?.(message); },
    set: f => { pageReceive = f; },
  });
}

export class BrimletSession {
  // host: 'bridge' or 'webview2'; fail: the stand-in's BRIMLET_STANDIN_FAIL for this start.
  // downloadedTo: a folder the program is copied into alone and started from (as a download is),
  // from the current folder startIn; it installs itself and the installed copy shows the pages.
  // program: another build of Brimlet.exe carrying the stand-in (webview2 host only).
  // loopback: where the stand-in's browser sends *.localhost names (see StandinDriver.start).
  static async start({ windows = [], host = process.env.BRIMLET_E2E_HOST ?? 'bridge', fail = '', downloadedTo = null,
    startIn = null, program = null, loopback = null } = {}) {
    const s = new BrimletSession();
    s.host = host;
    s.loopback = loopback;
    try {
      await s.#start(windows, fail, downloadedTo, startIn, program);
    } catch (e) {
      const log = s.standinLogFile ? (await s.standinLog()).join('\n') : '';
      const problems = s.driver?.problems.join('\n') ?? '';
      await s.stop();
      if (log || problems) e.message += `\nstand-in log:\n${log}\ndriver problems:\n${problems}`;
      throw e;
    }
    return s;
  }

  #processes = [];
  #movedLayouts = null;
  #page = null;
  #toastPage = null;

  // The main page. Under the WebView2 host it is the main view's current page (a new one after
  // its renderer crashed).
  get page() {
    if (this.host !== 'webview2') return this.#page;
    return this.driver.views().find(v => v.kind === 'main' && !v.closed)?.page ?? null;
  }

  async #start(windows, fail, downloadedTo, startIn, programAsked) {
    this.env = await rigEnvironment();
    this.dir = await mkdtemp(join(tmpdir(), 'brimlet-e2e-'));
    const wine = (...args) => wineTool(this.env, 'wine', args);
    const unixPath = p => wineTool(this.env, 'winepath', ['-u', p]);

    // The layouts file lives in the prefix's profile: keep whatever was there and start empty.
    const appData = unixPath(wine('cmd', '/c', 'echo %APPDATA%'));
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
    const localAppData = unixPath(wine('cmd', '/c', 'echo %LOCALAPPDATA%'));
    const installed = join(localAppData, 'Programs', 'Brimlet', 'Brimlet.exe');
    this.installDir = dirname(installed);
    this.installDirWindows = this.#winepath(this.installDir);
    await mkdir(this.installDir, { recursive: true });
    const program = this.host === 'webview2' ? programAsked ?? standinProgram : join(build, 'src/app/Brimlet.exe');
    let started = installed;
    if (downloadedTo) {
      // Nothing of an earlier install: the downloaded copy brings everything itself.
      for (const file of ['Brimlet.exe', 'WebView2Loader.dll']) await rm(join(this.installDir, file), { force: true });
      started = join(downloadedTo, 'Brimlet.exe');
      this.installedElsewhere = true;
    }
    await copyFile(program, started);
    this.program = this.host === 'webview2' ? await this.#startOnStandin(started, fail, startIn)
      : await this.#startOnBridge(started);
  }

  // The installed copy writes the loader it carries, the stand-in, beside itself and loads it.
  async #startOnStandin(installed, fail, startIn) {
    this.driver = await StandinDriver.start({ executablePath: chromiumPath, loopback: this.loopback,
      onPage: page => page.addInitScript(recordReceived) });
    this.standinLogFile = join(this.dir, 'standin.log');
    const env = {
      BRIMLET_STANDIN_DRIVER: `127.0.0.1:${this.driver.port}`,
      BRIMLET_STANDIN_LOG: this.#winepath(this.standinLogFile),
      BRIMLET_STANDIN_FAIL: fail,
    };
    delete this.env.BRIMLET_PAGE_BRIDGE;  // a view that fails must not fall back to the bridge
    const program = this.#spawn(installed, [], env, startIn);
    this.origin = 'http://brimlet.localhost';
    if (!/(^|,)(environment|controller)-(now|later|held)(#1)?(=|,|$)/.test(fail)) {
      await waitFor('the main view on its page', () => this.page?.url().startsWith(`${this.origin}/`));
    }
    return program;
  }

  // The stand-in's log: one line per call the host made and per event it was given.
  async standinLog() {
    return existsSync(this.standinLogFile) ? (await readFile(this.standinLogFile, 'utf8')).split('\n').filter(Boolean) : [];
  }

  #winepath(p) {
    return wineTool(this.env, 'winepath', ['-w', p]);
  }

  async #startOnBridge(installed) {
    const winepath = p => this.#winepath(p);
    const addressFile = join(this.dir, 'bridge-address.txt');
    const program = this.#spawn(installed, [], { BRIMLET_PAGE_BRIDGE: winepath(addressFile) });
    const address = await waitFor('the bridge address', async () =>
      existsSync(addressFile) ? (await readFile(addressFile, 'utf8')).trim() : null);
    this.address = address;
    this.origin = new URL(address).origin;

    this.browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
    this.#page = await this.browser.newPage();
    await this.#page.addInitScript(recordReceived);
    await this.#page.goto(address);
    return program;
  }

  // The toast page: the toast view's page, or under the bridge the toast page opened beside the
  // main page (in a context of its own, with the bridge's secret cookie that opening the main
  // page's address set). The window it sizes is the program's real toast window either way.
  async toastPage() {
    if (this.host === 'webview2') return (await this.driver.view('toast')).page;
    if (!this.#toastPage) {
      const context = await this.browser.newContext();
      await context.addCookies(await this.#page.context().cookies());
      this.#toastPage = await context.newPage();
      await this.#toastPage.goto(`${this.origin}/toast.html`);
    }
    return this.#toastPage;
  }

  #spawn(exe, args, extraEnv = {}, cwd = undefined) {
    const child = spawn('wine', [exe, ...args], { env: { ...this.env, ...extraEnv }, stdio: ['ignore', 'pipe', 'pipe'], cwd });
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
    await this.driver?.stop();
    for (const child of this.#processes.reverse()) {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise(r => { child.once('exit', r); setTimeout(r, 3000); });
      }
    }
    // The copy a downloaded one installed and started is no child of this process.
    if (this.installedElsewhere) {
      try {
        execFileSync('wine', ['taskkill', '/F', '/IM', 'Brimlet.exe'], { env: this.env, stdio: 'ignore' });
      } catch { /* none left */ }
    }
    try {
      execFileSync('wine', ['reg', 'delete', 'HKCU\\Software\\Wine\\WineBrowser', '/v', 'Browsers', '/f'], { env: this.env, stdio: 'ignore' });
    } catch { /* already gone */ }
    if (this.layoutsFile) await rm(this.layoutsFile, { force: true });
    if (this.#movedLayouts) await rename(this.#movedLayouts, this.layoutsFile);
    await rm(this.dir, { recursive: true, force: true });
  }
}
