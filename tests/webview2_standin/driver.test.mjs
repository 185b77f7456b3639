// The stand-in's driver against a scripted loader: the operations the DLL sends, the events it
// gets back, and a view that goes on after its renderer crashed and after the browser ended.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { StandinDriver, RENDER_PROCESS_EXITED, BROWSER_PROCESS_EXITED } from './driver.mjs';

let driver;
let loader;
const events = [];
let nextId = 100;

function send(message) { loader.write(JSON.stringify(message) + '\n'); }

async function next(what, match, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const at = events.findIndex(match);
    if (at >= 0) return events.splice(at, 1)[0];
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; got ${JSON.stringify(events)}`);
    await new Promise(r => setTimeout(r, 20));
  }
}

async function call(op, fields) {
  const id = nextId++;
  send({ op, id, ...fields });
  return next(`the reply to ${op}`, e => e.reply === id);
}

// The page the host would serve: posts the marker an init script set, as soon as it runs.
const page = '<!doctype html><script>chrome.webview.postMessage(String(window.marker));</script>';
async function serveNavigation(url) {
  const request = await next(`the request for ${url}`, e => e.ev === 'request' && e.url === url);
  assert.equal(request.navigation, true);
  assert.equal(request.resourceType, 'Document');
  send({ op: 'fulfil', rid: request.rid, status: 200, reason: 'OK', headers: [['Content-Type', 'text/html']],
    body: Buffer.from(page).toString('base64') });
  return next('the page\'s message', e => e.ev === 'message');
}

before(async () => {
  driver = await StandinDriver.start({ executablePath: process.env.BRIMLET_CHROMIUM ?? '/usr/bin/chromium' });
  loader = net.connect(driver.port, '127.0.0.1');
  let buffer = '';
  loader.setEncoding('utf8');
  loader.on('data', chunk => {
    buffer += chunk;
    for (let end; (end = buffer.indexOf('\n')) >= 0; buffer = buffer.slice(end + 1)) events.push(JSON.parse(buffer.slice(0, end)));
  });
  await new Promise(r => loader.once('connect', r));
});
after(async () => { loader?.destroy(); await driver?.stop(); });

test('a view runs its scripts before the page, reports its messages, and keeps them after a renderer crash', async () => {
  assert.equal((await call('environment', {})).ok, true);
  assert.equal((await call('view', { view: 7, tool: false, width: 320, height: 240 })).ok, true);
  const added = await call('addScript', { view: 7, script: 'window.marker = 42;' });
  assert.equal(added.ok, true);
  send({ op: 'navigate', view: 7, uri: 'http://brimlet.localhost/a' });
  const message = await serveNavigation('http://brimlet.localhost/a');
  assert.deepEqual({ json: message.json, source: message.source }, { json: '"42"', source: 'http://brimlet.localhost/a' });
  const view = await driver.view('main');
  assert.deepEqual(await view.page.evaluate(() => [innerWidth, innerHeight]), [320, 240]);
  const executed = await call('exec', { view: 7, script: '({ n: window.marker + 1 })' });
  assert.deepEqual({ ok: executed.ok, json: executed.json }, { ok: true, json: '{"n":43}' });

  await driver.crashRenderer('main');
  const failed = await next('ProcessFailed', e => e.ev === 'processFailed');
  assert.deepEqual({ view: failed.view, kind: failed.kind }, { view: 7, kind: RENDER_PROCESS_EXITED });
  send({ op: 'reload', view: 7 });
  assert.equal((await serveNavigation('http://brimlet.localhost/a')).json, '"42"');
  assert.deepEqual(await (await driver.view('main')).page.evaluate(() => [innerWidth, innerHeight]), [320, 240]);
});

test('any value a page posts comes as JSON; an unhandled new-window request opens a popup', async () => {
  const { page } = await driver.view('main');
  await page.evaluate(() => window.chrome.webview.postMessage({ a: [1, 'x'] }));
  assert.equal((await next('the object message', e => e.ev === 'message')).json, '{"a":[1,"x"]}');
  await page.evaluate(() => window.open('/other'));
  const request = await next('the new-window request', e => e.ev === 'newWindow');
  assert.equal(request.uri, 'http://brimlet.localhost/other');
  send({ op: 'newWindowDecision', id: request.id, handled: false });
  for (const end = Date.now() + 5000; !driver.popups.length && Date.now() < end;) await new Promise(r => setTimeout(r, 20));
  assert.deepEqual(driver.popups, ['http://brimlet.localhost/other']);
});

test('a request the test raises comes back with the host\'s answer', async () => {
  const answered = driver.raiseRequest('main', 'http://user@brimlet.localhost/x');
  const raised = await next('the raised request', e => e.ev === 'request' && e.url === 'http://user@brimlet.localhost/x');
  assert.equal(raised.navigation, false);
  send({ op: 'fulfil', rid: raised.rid, status: 403, reason: 'Forbidden', headers: [['Content-Type', 'text/plain']], body: Buffer.from('no').toString('base64') });
  const { answer, status, headers, body } = await answered;
  assert.deepEqual({ answer, status, headers, body: body.toString() }, { answer: 'fulfil', status: 403, headers: [['Content-Type', 'text/plain']], body: 'no' });
});

test('a navigation the test raises comes back with the host\'s decision', async () => {
  const decided = driver.startNavigation('main', 'javascript:void 0');
  const raised = await next('the raised navigation', e => e.ev === 'startNavigation');
  assert.deepEqual({ view: raised.view, uri: raised.uri }, { view: 7, uri: 'javascript:void 0' });
  send({ op: 'navigationDecision', id: raised.id, cancel: true });
  assert.deepEqual(await decided, { cancel: true });
});

test('when the browser ends every view is told, and a new environment starts a new browser', async () => {
  await driver.endBrowser();
  const failed = await next('ProcessFailed', e => e.ev === 'processFailed');
  assert.deepEqual({ view: failed.view, kind: failed.kind }, { view: 7, kind: BROWSER_PROCESS_EXITED });
  await next('the browser exit', e => e.ev === 'browserExited');
  assert.equal((await call('environment', {})).ok, true);
  assert.equal((await call('view', { view: 8, tool: true, width: 100, height: 50 })).ok, true);
  send({ op: 'navigate', view: 8, uri: 'http://brimlet.localhost/b' });
  assert.equal((await serveNavigation('http://brimlet.localhost/b')).json, '"undefined"');
  assert.deepEqual(driver.problems, []);
});
