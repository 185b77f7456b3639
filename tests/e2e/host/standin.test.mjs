// The WebView2 host on the stand-in loader: what the stand-in plays of WebView2, seen through
// the real Brimlet.exe.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

let session;
// A window of the fixture's for a save to capture: the rig's desktop has none of its own.
before(async () => {
  session = await BrimletSession.start({ host: 'webview2', windows: ['title=E2E Host Notes;rect=220,140,640,420'] });
});
after(async () => { await session?.stop(); });

const firstState = () => waitFor('the first state document', async () => (await session.states())[0]);
const layoutNamed = async name => (await session.states()).some(s => s.layouts.some(l => l.name === name));
// The main view's current page got a state with that layout and shows its name.
const showsLayout = name => session.page?.evaluate(n => window.brimletReceived.some(m => m.type === 'state' &&
  m.state.layouts.some(l => l.name === n)) && document.body.innerText.includes(n), name).catch(() => false) ?? false;

test('the installed copy loads the stand-in it carries from its install folder; a start invokes every completion and event from the loop, none inside another', async () => {
  await firstState();
  const log = await session.standinLog();
  const loaded = log.filter(l => l.startsWith('loaded from '));
  assert.equal(loaded.length, 1);
  assert.equal(loaded[0].slice('loaded from '.length).toLowerCase(), `${session.installDirWindows}\\webview2loader.dll`.toLowerCase());
  for (const line of ['CreateCoreWebView2EnvironmentWithOptions completes with 0x00000000',
    'CreateCoreWebView2Controller parent=BrimletMain', 'CreateCoreWebView2Controller parent=BrimletToast']) {
    assert.ok(log.includes(line), line);
  }
  assert.deepEqual(log.filter(l => l.startsWith('nested:')), []);
  assert.deepEqual(session.driver.problems, []);
});

test('a page message that is a string reaches the program; any other value is dropped', async () => {
  await firstState();
  await session.page.evaluate(() => {
    window.chrome.webview.postMessage({ action: 'save', name: 'E2E As Object' });
    window.ipc.postMessage(JSON.stringify({ action: 'save', name: 'E2E As Text' }));
  });
  // Messages are delivered in order: once the second is seen, the first was dropped.
  await waitFor('the layout saved by the text message', () => layoutNamed('E2E As Text'));
  assert.equal(await layoutNamed('E2E As Object'), false);
});

test('the page server answers a request of the page: an unknown path gets 404 text/plain', async () => {
  const answer = await session.page.evaluate(async () => {
    const r = await fetch('/none');
    return { status: r.status, type: r.headers.get('content-type'), body: await r.text() };
  });
  assert.deepEqual(answer, { status: 404, type: 'text/plain', body: '' });
  const seen = session.driver.requests.find(r => r.url === 'http://brimlet.localhost/none');
  assert.deepEqual({ answer: seen.answer, status: seen.status }, { answer: 'fulfil', status: 404 });
});

test('the viewport follows the bounds the host gives the view', async () => {
  const bounds = (await session.standinLog()).filter(l => /^view#\d+ put_Bounds /.test(l));
  const main = session.driver.views().find(v => v.kind === 'main');
  const last = bounds.filter(l => l.startsWith(`view#${main.id} `)).at(-1);
  const [, w, h] = /(\d+)x(\d+)$/.exec(last).map(Number);
  assert.deepEqual(await session.page.evaluate(() => [innerWidth, innerHeight]), [w, h]);
});

test('navigations the browser cannot intercept are raised by the test; the main view cancels them and opens nothing', async () => {
  for (const uri of ['javascript:alert(1)', 'data:text/html,<p>x', 'file:///C:/windows/win.ini', 'brimlet://index.html']) {
    assert.deepEqual(await session.driver.startNavigation('main', uri), { cancel: true }, uri);
  }
  assert.deepEqual(await session.openedUrls(), []);
  const log = await session.standinLog();
  assert.ok(log.includes(`view#${session.driver.views().find(v => v.kind === 'main').id} NavigationStarting data:text/html,<p>x cancelled`));
});

test('a new-window request of the main page is handled: the address goes to the browser and no popup opens', async () => {
  await session.page.evaluate(() => window.open('https://example.com/brimlet-e2e-window'));
  await waitFor('the system asked to open the address', async () => (await session.openedUrls()).length > 0);
  assert.deepEqual(await session.openedUrls(), ['https://example.com/brimlet-e2e-window']);
  assert.deepEqual(session.driver.popups, []);
});

test('the toast view opens no popup for a new-window request', async () => {
  const toast = await session.toastPage();
  await toast.evaluate(() => window.open('https://example.com/brimlet-e2e-toast'));
  await waitFor('the stand-in decided', async () => (await session.standinLog()).some(l => l.includes('NewWindowRequested https://example.com/brimlet-e2e-toast')));
  assert.deepEqual(session.driver.popups, []);
});

test('every request of the views is answered by the host: 403 outside its origin', async () => {
  for (const url of ['https://brimlet.localhost/index.html', 'http://brimlet.localhost:8080/index.html',
    'http://sub.brimlet.localhost/x', 'http://user@brimlet.localhost/x']) {
    const { answer, status, body } = await session.driver.raiseRequest('main', url);
    assert.deepEqual({ answer, status, body: body.length }, { answer: 'fulfil', status: 403, body: 0 }, url);
  }
});

test('after the renderer ends, the main page is back, gets its state again and shows the layouts', async () => {
  await waitFor('a layout shown before', () => showsLayout('E2E As Text'));
  const main = session.driver.views().find(v => v.kind === 'main');
  const crashedPage = session.page;
  await session.driver.crashRenderer('main');
  await waitFor('ProcessFailed raised', async () => (await session.standinLog()).includes(`view#${main.id} ProcessFailed kind=1`));
  await waitFor('the layout shown in the new page', async () => session.page !== crashedPage && await showsLayout('E2E As Text'), 10000);
});

test('after the browser process ends, the program makes its views again and the main page shows the layouts', async () => {
  const before = session.driver.views().filter(v => v.kind === 'main').map(v => v.id);
  await session.driver.endBrowser();
  await waitFor('a new main view showing the layout', async () =>
    session.driver.views().some(v => v.kind === 'main' && !v.closed && !before.includes(v.id) && v.page === session.page) &&
    await showsLayout('E2E As Text'), 15000);
  const log = await session.standinLog();
  assert.ok(before.every(id => log.includes(`view#${id} ProcessFailed kind=0`)), 'every old main view was told');
});
