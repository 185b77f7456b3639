// Every request of the WebView2 host's pages, on the stand-in: the pages' own origin answered by
// the page server byte for byte, everything else with an empty 403 (an empty 500 when the
// response cannot be made), and nothing left to the network, where a listener on loopback would
// see it. Also the navigation rules of the toast view and the page's frozen window.ipc.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.BRIMLET_WINDOWS_BUILD ?? join(repo, 'build/windows');

// Requests that reach loopback at the ports a leaked one would use: a connection that sends
// anything (an HTTP request line, a TLS hello). Chromium also opens bare connections ahead of
// time (preconnects) that carry nothing; those are not requests. WebView2 sends *.localhost to
// 127.0.0.1; the stand-in's browser sends it to a loopback address of this run's own, so that
// another run on the machine, listening at the same ports, is not in the way.
const loopback = `127.${2 + Math.floor(Math.random() * 250)}.${Math.floor(Math.random() * 256)}.${2 + Math.floor(Math.random() * 250)}`;
const heard = [];
const listeners = [];
let session;
before(async () => {
  for (const port of [80, 443, 8080]) {
    const server = createServer(socket => {
      socket.once('data', data => heard.push(`${port}: ${data.toString('latin1').slice(0, 60)}`));
      setTimeout(() => socket.destroy(), 2000);
    });
    await new Promise((ok, fail) => { server.once('error', fail); server.listen(port, loopback, ok); });
    listeners.push(server);
  }
  session = await BrimletSession.start({ host: 'webview2', loopback });
  await waitFor('the first state', async () => (await session.states()).length > 0);
  // The listeners hear what leaks: a page no view owns goes to them.
  await session.driver.probe('http://brimlet.localhost:8080/leak-probe');
  await waitFor('the probe heard', () => heard.some(h => h.startsWith('8080: GET /leak-probe ')));
  heard.length = 0;
});
after(async () => {
  await session?.stop();
  for (const server of listeners) server.close();
});

// Once the host has answered it.
const requestFor = url => waitFor(url, () => session.driver.requests.find(r => r.url === url && r.answer));

test('requests outside the pages\' origin get an empty 403 from the host and never reach loopback', async () => {
  const outside = ['https://brimlet.localhost/index.html', 'http://brimlet.localhost:8080/index.html',
    'http://sub.brimlet.localhost/x'];
  await session.page.evaluate(urls => { for (const u of urls) new Image().src = u; }, outside);
  for (const url of outside) {
    const seen = await requestFor(url);
    assert.deepEqual({ answer: seen.answer, status: seen.status }, { answer: 'fulfil', status: 403 }, url);
  }
  const log = await session.standinLog();
  for (const url of outside) assert.ok(log.some(l => l.includes(url) && /answered 403 \(0 bytes\)/.test(l)), url);
  assert.deepEqual(heard, []);
});

test('an address with a user name is a navigation away: cancelled, handed to the browser, nothing fetched', async () => {
  const url = 'http://user@brimlet.localhost/x';
  await session.page.evaluate(u => { location.href = u; }, url);
  await waitFor('the system asked to open the address', async () => (await session.openedUrls()).length > 0);
  // Wine's browser launcher passes the address on without its user name.
  assert.deepEqual(await session.openedUrls(), ['http://brimlet.localhost/x']);
  const main = session.driver.views().find(v => v.kind === 'main');
  assert.ok((await session.standinLog()).includes(`view#${main.id} NavigationStarting ${url} cancelled`));
  assert.deepEqual(session.driver.requests.filter(r => r.url === url).map(r => r.answer), ['abort']);
  assert.ok(session.page.url().startsWith('http://brimlet.localhost/index.html'), session.page.url());
  assert.deepEqual(heard, []);
});

test('a response that cannot be made is answered with an empty 500', async () => {
  session.driver.fail('response');
  const answer = await session.page.evaluate(async () => {
    const r = await fetch('/index.html?made-to-fail');
    return { status: r.status, type: r.headers.get('content-type'), length: (await r.arrayBuffer()).byteLength };
  });
  assert.deepEqual(answer, { status: 500, type: null, length: 0 });
  const seen = await requestFor('http://brimlet.localhost/index.html?made-to-fail');
  assert.deepEqual({ answer: seen.answer, status: seen.status }, { answer: 'fulfil', status: 500 });
  // The main page's own address, raised as the browser raises it.
  session.driver.fail('response');
  const { answer: raised, status, headers, body } = await session.driver.raiseRequest('main', 'http://brimlet.localhost/index.html');
  assert.deepEqual({ raised, status, headers, body: body.length }, { raised: 'fulfil', status: 500, headers: [], body: 0 });
  assert.deepEqual(heard, []);
});

test('the pages and the program\'s icon are served with their content types, the pages byte for byte; an unknown path gets 404', async () => {
  const fetched = await session.page.evaluate(async () => {
    const one = async path => {
      const r = await fetch(path);
      return { status: r.status, type: r.headers.get('content-type'), bytes: Array.from(new Uint8Array(await r.arrayBuffer())) };
    };
    return { main: await one('/index.html'), toast: await one('/toast.html'), icon: await one('/icon/app.brimlet.Brimlet'),
      none: await one('/none') };
  });
  assert.deepEqual(fetched.none, { status: 404, type: 'text/plain', bytes: [] });
  for (const page of ['main', 'toast']) {
    const embedded = await readFile(join(build, 'pages', `${page}.html`));
    assert.equal(fetched[page].status, 200, page);
    assert.equal(fetched[page].type, 'text/html; charset=utf-8', page);
    assert.ok(Buffer.from(fetched[page].bytes).equals(embedded), `${page} differs from the embedded document`);
  }
  assert.equal(fetched.icon.status, 200);
  assert.equal(fetched.icon.type, 'image/png');
  assert.deepEqual(fetched.icon.bytes.slice(0, 8), [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
});

test('the page cannot replace window.ipc or its postMessage', async () => {
  const attempt = await session.page.evaluate(() => {
    const original = window.ipc;
    const tries = [
      () => { window.ipc = { postMessage() {} }; },
      () => { delete window.ipc; },
      () => Object.defineProperty(window, 'ipc', { value: {} }),
      () => { window.ipc.postMessage = () => {}; },
    ];
    for (const t of tries) { try { t(); } catch { /* refused */ } }
    return { same: window.ipc === original && window.ipc.postMessage === original.postMessage,
      frozen: Object.isFrozen(window.ipc), keys: Object.keys(window.ipc) };
  });
  assert.deepEqual(attempt, { same: true, frozen: true, keys: ['postMessage'] });
});

test('the toast view cancels every navigation away and opens nothing', async () => {
  const openedBefore = await session.openedUrls();
  for (const uri of ['https://example.com/', 'http://example.com/', 'file:///C:/windows/win.ini',
    'javascript:alert(1)', 'data:text/html,x', 'brimlet://x']) {
    assert.deepEqual(await session.driver.startNavigation('toast', uri), { cancel: true }, uri);
  }
  // A link the main view does open, after them: once it is there, anything the toast had
  // handed over would be too.
  const sentinel = 'https://example.com/brimlet-e2e-after-the-toast';
  await session.page.evaluate(u => window.open(u), sentinel);
  await waitFor('the sentinel opened', async () => (await session.openedUrls()).includes(sentinel));
  assert.deepEqual(await session.openedUrls(), [...openedBefore, sentinel]);
});
