// The browser behind the stand-in WebView2 loader. The loader (inside Brimlet.exe under Wine)
// connects over loopback and sends one JSON operation per line; each of its views is a page of
// Debian's Chromium, driven through a CDP session: requests are paused by Fetch and answered as
// the host decides, page messages come back through a binding, scripts run through Runtime.
// Tests use it in their own process: they reach the pages, crash them, end the browser and
// arm the loader's failures from here.
import net from 'node:net';
import { chromium } from 'playwright-core';

// WebView2's process failure kinds.
export const BROWSER_PROCESS_EXITED = 0;
export const RENDER_PROCESS_EXITED = 1;

const defaultArgs = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic'];

// What WebView2 defines before any page script: chrome.webview.postMessage (any value, sent as
// JSON), and new-window requests (window.open, links with a target) raised to the host instead
// of opening a window. The binding is held here and hidden from the page.
const shim = `(() => {
  const post = globalThis.__standinPost;
  delete globalThis.__standinPost;
  const send = m => post(JSON.stringify(m));
  window.chrome = window.chrome || {};
  window.chrome.webview = Object.freeze({
    postMessage(value) {
      const json = JSON.stringify(value);
      if (json === undefined) throw new TypeError('postMessage: the value cannot be serialised');
      send({ type: 'message', json, source: location.href });
    },
    addEventListener() {}, removeEventListener() {},
  });
  window.open = function (url) {
    send({ type: 'newWindow', uri: new URL(String(url === undefined ? '' : url), location.href).href });
    return null;
  };
  addEventListener('click', event => {
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link || event.button !== 0 || !link.target || link.target === '_self') return;
    event.preventDefault();
    send({ type: 'newWindow', uri: link.href });
  }, true);
})();`;

function lines(socket, onLine) {
  let buffer = '';
  socket.setEncoding('utf8');
  socket.on('data', chunk => {
    buffer += chunk;
    for (let end; (end = buffer.indexOf('\n')) >= 0;) {
      const line = buffer.slice(0, end);
      buffer = buffer.slice(end + 1);
      if (line) onLine(line);
    }
  });
}

export class StandinDriver {
  // executablePath: Chromium; onPage(page, view): called for every page a view gets, before the
  // host's first script or navigation (the tests' own recorders go there); loopback: the
  // address the browser sends every *.localhost name to instead of 127.0.0.1 (where WebView2
  // sends them), so that a test listening there for requests that leak has that address to
  // itself while other runs on the machine listen on theirs.
  static async start(options = {}) {
    const driver = new StandinDriver(options);
    await new Promise((resolve, reject) => {
      driver.#server.once('error', reject);
      driver.#server.listen(0, '127.0.0.1', resolve);
    });
    driver.port = driver.#server.address().port;
    return driver;
  }

  // Every request the browser made, with what became of it: { view, url, resourceType, answer, status }.
  requests = [];
  // Addresses opened in a popup because the host left a new-window request unhandled.
  popups = [];
  // Problems the driver met (a failed CDP call), for a test to show.
  problems = [];

  #options;
  #server;
  #connections = new Set();
  #browser = null;
  #server_ = null;
  #launching = null;
  #context = null;
  #views = new Map();
  #paused = new Map();
  #decisions = new Map();
  #nextId = 1;
  #waiters = [];

  constructor(options) {
    this.#options = options;
    this.#server = net.createServer(socket => this.#accept(socket));
  }

  // The view whose host window matches (kind 'main' or 'toast': the toast's window is a tool
  // window), once its page exists.
  async view(kind, timeoutMs = 20000) {
    const found = () => [...this.#views.values()].find(v => v.kind === kind && v.page && !v.closed);
    const end = Date.now() + timeoutMs;
    while (!found()) {
      if (Date.now() > end) throw new Error(`timed out waiting for the ${kind} view`);
      await new Promise(r => setTimeout(r, 50));
    }
    return found();
  }

  // Every view the loader asked for so far, closed ones too.
  views() { return [...this.#views.values()]; }

  // The renderer of that view's page ends, as when it crashes.
  async crashRenderer(kind) {
    const view = await this.view(kind);
    const crashed = new Promise(resolve => view.page.once('crash', resolve));
    // Never answered: the renderer is gone before it could reply.
    view.cdp.send('Page.crash').catch(() => {});
    await crashed;
  }

  // The browser process ends; every view gets ProcessFailed and the environment is gone.
  async endBrowser() {
    const process = this.#browser && this.#server_?.process();
    if (!process) throw new Error('no browser is running');
    const ended = new Promise(r => this.#browser.once('disconnected', r));
    process.kill('SIGKILL');
    await ended;
  }

  // Arms one of the loader's failures while it runs (the same words as BRIMLET_STANDIN_FAIL).
  fail(failures) { this.#broadcast({ ev: 'hook', failures }); }

  // Asks the loader to write its live objects and pending tasks to its log.
  report() { this.#broadcast({ ev: 'report' }); }

  // Raises NavigationStarting in that view for a target the browser's interception never sees
  // (javascript:, data:, file:, custom schemes); resolves to { cancel } as the host decided.
  async startNavigation(kind, uri) {
    const view = await this.view(kind);
    const id = this.#nextId++;
    const decided = new Promise(resolve => this.#decisions.set(id, resolve));
    view.connection.send({ ev: 'startNavigation', view: view.id, id, uri });
    return decided;
  }

  // Raises a request in that view as the browser would have made it, for addresses a page
  // cannot request (Chromium refuses subresources with user info); resolves to what the host
  // answered: { answer: 'fulfil'|'continue'|'abort', status, headers, body (Buffer) }.
  async raiseRequest(kind, url, resourceType = 'Other') {
    const view = await this.view(kind);
    const rid = this.#nextId++;
    const answered = new Promise(resolve => this.#paused.set(rid, { cdp: null, resolve, record: { view: kind, url, resourceType } }));
    view.connection.send({ ev: 'request', view: view.id, rid, url, method: 'GET', headers: [], resourceType, navigation: false });
    return answered;
  }

  // Loads url in a page of the views' browser that no view owns, so nothing intercepts it: it
  // goes where a request the host left alone would go (a test's check that it hears a leak).
  async probe(url) {
    await this.#ensureBrowser();
    const page = await this.#context.newPage();
    try {
      await page.goto(url, { timeout: 5000 }).catch(() => {});
    } finally {
      await page.close().catch(() => {});
    }
  }

  async stop() {
    for (const connection of this.#connections) connection.socket.destroy();
    await new Promise(r => this.#server.close(r));
    await this.#browser?.close().catch(() => {});
    await this.#server_?.close().catch(() => {});
  }

  #accept(socket) {
    const connection = {
      socket,
      send: message => { if (!socket.destroyed) socket.write(JSON.stringify(message) + '\n'); },
      chain: Promise.resolve(),
    };
    this.#connections.add(connection);
    socket.on('close', () => this.#connections.delete(connection));
    socket.on('error', () => {});
    // Operations that set a view up run in order (a script added before a navigation is in
    // force for it); the ones that wait on the page are not queued behind each other.
    lines(socket, line => {
      let message;
      try { message = JSON.parse(line); } catch { this.problems.push(`not JSON: ${line}`); return; }
      connection.chain = connection.chain.then(() => this.#operate(connection, message))
        .catch(e => this.problems.push(`${message.op}: ${e.message}`));
    });
  }

  #broadcast(message) {
    for (const connection of this.#connections) connection.send(message);
  }

  async #ensureBrowser() {
    if (this.#browser?.isConnected()) return;
    this.#launching ??= (async () => {
      // A server, so that its process can be ended as a browser process ends.
      const { loopback } = this.#options;
      const server = await chromium.launchServer({
        executablePath: this.#options.executablePath ?? '/usr/bin/chromium',
        args: loopback ? [...defaultArgs, `--host-resolver-rules=MAP *.localhost ${loopback}, MAP localhost ${loopback}`] : defaultArgs,
      });
      const browser = await chromium.connect(server.wsEndpoint());
      this.#context = await browser.newContext();
      browser.once('disconnected', () => this.#browserEnded(browser));
      this.#browser = browser;
      this.#server_ = server;
      this.#broadcast({ ev: 'browser', pid: server.process()?.pid ?? 0 });
    })().finally(() => { this.#launching = null; });
    await this.#launching;
  }

  #browserEnded(browser) {
    if (this.#browser !== browser) return;
    this.#browser = null;
    this.#context = null;
    for (const view of this.#views.values()) {
      if (view.closed) continue;
      view.page = null;
      view.connection.send({ ev: 'processFailed', view: view.id, kind: BROWSER_PROCESS_EXITED, exitCode: -1 });
    }
    this.#broadcast({ ev: 'browserExited' });
  }

  async #operate(connection, m) {
    const view = this.#views.get(m.view);
    const reply = fields => connection.send({ reply: m.id, ...fields });
    switch (m.op) {
      case 'environment':
        try {
          await this.#ensureBrowser();
          reply({ ok: true });
        } catch (e) {
          this.problems.push(`browser launch: ${e.message}`);
          reply({ ok: false });
        }
        return;
      case 'view': {
        const made = { id: m.view, connection, kind: m.tool ? 'toast' : 'main', parentClass: m.parentClass,
          scripts: [], bounds: { width: m.width, height: m.height }, background: null, visible: true,
          lastUrl: null, crashed: false, closed: false, page: null, log: [] };
        this.#views.set(m.view, made);
        try {
          await this.#ensureBrowser();
          await this.#makePage(made);
          reply({ ok: true });
        } catch (e) {
          this.problems.push(`view: ${e.message}`);
          reply({ ok: false });
        }
        return;
      }
      case 'close':
        if (view && !view.closed) {
          view.closed = true;
          await view.page?.close().catch(() => {});
        }
        return;
      case 'addScript': {
        const scriptId = `standin-${this.#nextId++}`;
        view.scripts.push({ scriptId, source: m.script, cdpId: null });
        try {
          await this.#installScript(view, view.scripts.at(-1));
          reply({ ok: true, scriptId });
        } catch (e) {
          reply({ ok: false, error: e.message });
        }
        return;
      }
      case 'removeScript': {
        const script = view.scripts.find(s => s.scriptId === m.scriptId);
        view.scripts = view.scripts.filter(s => s !== script);
        if (script?.cdpId) await view.cdp.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: script.cdpId }).catch(() => {});
        return;
      }
      case 'navigate':
        view.lastUrl = m.uri;
        this.#go(view, () => view.cdp.send('Page.navigate', { url: m.uri }));
        return;
      case 'reload':
        this.#go(view, () => view.cdp.send('Page.reload'));
        return;
      case 'exec':
        this.#evaluate(view, m.script).then(json => reply({ ok: true, json }), () => reply({ ok: false }));
        return;
      case 'bounds':
        view.bounds = { width: m.width, height: m.height };
        await this.#applyBounds(view);
        return;
      case 'background':
        view.background = { r: m.r, g: m.g, b: m.b, a: m.a / 255 };
        await view.cdp?.send('Emulation.setDefaultBackgroundColorOverride', { color: view.background });
        return;
      case 'visible':
        view.visible = m.visible;
        return;
      case 'focus':
        await view.page?.bringToFront().catch(() => {});
        return;
      case 'fulfil':
      case 'continue':
      case 'abort':
        this.#answer(m);
        return;
      case 'navigationDecision':
        this.#decisions.get(m.id)?.({ cancel: m.cancel });
        this.#decisions.delete(m.id);
        return;
      case 'newWindowDecision': {
        const pending = this.#decisions.get(m.id);
        this.#decisions.delete(m.id);
        pending?.(m.handled);
        return;
      }
      default:
        this.problems.push(`unknown operation ${m.op}`);
    }
  }

  // A page for the view: on the view's first call, and again after its renderer crashed (a
  // crashed page cannot be driven again, so the view carries on in a new one, as WebView2
  // carries on in a new renderer).
  async #makePage(view) {
    const page = await this.#context.newPage();
    const cdp = await this.#context.newCDPSession(page);
    await this.#options.onPage?.(page, view);
    await cdp.send('Runtime.enable');
    await cdp.send('Runtime.addBinding', { name: '__standinPost' });
    await cdp.send('Page.enable');
    await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: shim });
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*', requestStage: 'Request' }] });
    const { frameTree } = await cdp.send('Page.getFrameTree');
    view.mainFrame = frameTree.frame.id;
    cdp.on('Fetch.requestPaused', event => this.#requestPaused(view, cdp, event));
    cdp.on('Runtime.bindingCalled', event => this.#bindingCalled(view, event));
    page.on('crash', () => {
      if (view.page !== page) return;
      view.crashed = true;
      view.connection.send({ ev: 'processFailed', view: view.id, kind: RENDER_PROCESS_EXITED, exitCode: -1 });
    });
    page.on('framenavigated', frame => {
      if (view.page === page && frame === page.mainFrame()) view.connection.send({ ev: 'navigated', view: view.id, url: frame.url() });
    });
    page.on('load', () => {
      if (view.page === page) view.connection.send({ ev: 'loaded', view: view.id, ok: true, url: page.url(), status: 200 });
    });
    view.page = page;
    view.cdp = cdp;
    view.crashed = false;
    for (const script of view.scripts) await this.#installScript(view, script);
    await this.#applyBounds(view);
    if (view.background) await cdp.send('Emulation.setDefaultBackgroundColorOverride', { color: view.background });
  }

  async #installScript(view, script) {
    const { identifier } = await view.cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: script.source });
    script.cdpId = identifier;
  }

  // The viewport follows the bounds; a 0 x 0 view (a minimised window) keeps its last size,
  // since the browser has no empty viewport.
  async #applyBounds(view) {
    const { width, height } = view.bounds;
    if (view.page && width > 0 && height > 0) await view.page.setViewportSize({ width, height });
  }

  // A navigation or reload; in a crashed view, first a new page with the view's setup.
  #go(view, start) {
    (async () => {
      if (view.crashed) {
        await view.page?.close().catch(() => {});
        await this.#makePage(view);
        if (view.lastUrl) return view.cdp.send('Page.navigate', { url: view.lastUrl });
      }
      return start();
    })().catch(e => this.problems.push(`navigation: ${e.message}`));
  }

  async #evaluate(view, script) {
    if (!view?.cdp || view.crashed) throw new Error('no page');
    const { result, exceptionDetails } = await view.cdp.send('Runtime.evaluate', { expression: script, returnByValue: true });
    if (exceptionDetails || result.value === undefined) return 'null';
    return JSON.stringify(result.value);
  }

  #requestPaused(view, cdp, event) {
    const rid = this.#nextId++;
    const record = { view: view.kind, url: event.request.url, resourceType: event.resourceType, answer: null, status: null };
    this.requests.push(record);
    this.#paused.set(rid, { cdp, requestId: event.requestId, record });
    view.connection.send({
      ev: 'request', view: view.id, rid, url: event.request.url, method: event.request.method,
      headers: Object.entries(event.request.headers ?? {}), resourceType: event.resourceType,
      navigation: event.resourceType === 'Document' && event.frameId === view.mainFrame,
    });
  }

  #answer(m) {
    const paused = this.#paused.get(m.rid);
    if (!paused) return;
    this.#paused.delete(m.rid);
    paused.record.answer = m.op;
    const { cdp, requestId } = paused;
    if (!cdp) {
      paused.resolve({ answer: m.op, status: m.status ?? null, headers: m.headers ?? [],
        body: Buffer.from(m.body ?? '', 'base64') });
      return;
    }
    let sent;
    if (m.op === 'fulfil') {
      paused.record.status = m.status;
      sent = cdp.send('Fetch.fulfillRequest', {
        requestId, responseCode: m.status, responsePhrase: m.reason || undefined,
        responseHeaders: m.headers.map(([name, value]) => ({ name, value })), body: m.body,
      });
    } else if (m.op === 'continue') {
      sent = cdp.send('Fetch.continueRequest', { requestId });
    } else {
      sent = cdp.send('Fetch.failRequest', { requestId, errorReason: 'Aborted' });
    }
    sent.catch(e => this.problems.push(`${m.op} ${paused.record.url}: ${e.message}`));
  }

  #bindingCalled(view, event) {
    if (event.name !== '__standinPost') return;
    let m;
    try { m = JSON.parse(event.payload); } catch { return; }
    if (m.type === 'message') {
      view.connection.send({ ev: 'message', view: view.id, source: String(m.source), json: String(m.json) });
    } else if (m.type === 'newWindow') {
      const id = this.#nextId++;
      const uri = String(m.uri);
      this.#decisions.set(id, handled => {
        if (handled || !this.#context) return;
        // Left unhandled, WebView2 opens a popup window of its own.
        this.popups.push(uri);
        this.#context.newPage().then(p => p.goto(uri).catch(() => {}), () => {});
      });
      view.connection.send({ ev: 'newWindow', view: view.id, id, uri });
    }
  }
}
