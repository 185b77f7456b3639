// The WebView2 host when its views cannot be made or its runtime's processes fail, on the
// stand-in: the main view's failures end in the runtime question and exit 0; a toast view that
// fails leaves the program without a toast; a crashed renderer or an ended browser is recovered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

const question = 'Brimlet needs Microsoft Edge WebView2, which is part of Windows 11 and most Windows 10 PCs.\n\n' +
  'Open the download page?';

// Not synchronous: the stand-in's driver runs in this process and must go on answering.
const rigTool = async (session, ...args) =>
  (await promisify(execFile)('wine', [session.env.BRIMLET_RIG_TOOL, ...args], { env: session.env, encoding: 'utf8' }))
    .stdout.replace(/\r/g, '');

const exitOf = child => child.exitCode !== null ? Promise.resolve(child.exitCode)
  : new Promise(resolve => child.once('exit', code => resolve(code)));

async function withSession(options, body) {
  const session = await BrimletSession.start({ host: 'webview2', ...options });
  try {
    await body(session);
  } finally {
    await session.stop();
  }
}

const receivedStates = session => session.page?.evaluate(() => window.brimletReceived.filter(m => m.type === 'state').length)
  .catch(() => 0) ?? 0;

for (const fail of ['environment-later', 'controller-now#1', 'controller-later#1']) {
  test(`the main view failing (${fail}) asks the runtime question outside any callback, then Brimlet exits with 0`, async () => {
    await withSession({ fail }, async session => {
      // Cancel: nothing is opened.
      assert.equal((await rigTool(session, 'message-box', '--press', 'cancel', '--timeout-ms', '20000')).trim(), question);
      assert.equal(await Promise.race([exitOf(session.program), new Promise(r => setTimeout(() => r('still running'), 15000))]), 0);
      const log = await session.standinLog();
      assert.deepEqual(log.filter(l => l.startsWith('nested:')), []);
      assert.deepEqual(await session.openedUrls(), []);
    });
  });
}

test('the toast view failing in its completion handler leaves the program running as without a toast', async () => {
  const outcome = {};
  for (const fail of ['controller-now#2', 'controller-later#2']) {
    await withSession({ fail, windows: ['title=E2E Toastless Editor;rect=300,200,700,500'] }, async session => {
      await waitFor('the first state', async () => (await receivedStates(session)) > 0);
      const send = m => session.page.evaluate(text => window.ipc.postMessage(text), JSON.stringify(m));
      await send({ action: 'save', name: 'E2E Toastless' });
      await waitFor('the layout saved', async () =>
        (await session.states()).some(s => s.layouts.some(l => l.name === 'E2E Toastless')));
      await send({ action: 'apply', name: 'E2E Toastless' });
      const arranged = await waitFor('the arranged notice', () => session.page.evaluate(() =>
        window.brimletReceived.find(m => m.type === 'notify' && m.text === 'E2E Toastless arranged')));
      const shown = await waitFor('the notice shown in the page', () => session.page.evaluate(t =>
        document.body.innerText.includes(t), 'E2E Toastless arranged'), 5000).catch(() => false);
      const log = await session.standinLog();
      outcome[fail] = {
        arranged,
        shown,
        running: session.program.exitCode === null,
        toastViews: session.driver.views().filter(v => v.kind === 'toast' && !v.closed).length,
        toastScripts: log.filter(l => / ExecuteScript toast\(/.test(l)).length,
      };
    });
  }
  // Not silent: without a toast the page is the only place the report shows.
  assert.deepEqual(outcome['controller-later#2'], {
    arranged: { type: 'notify', text: 'E2E Toastless arranged', kind: 'applied' },
    shown: true, running: true, toastViews: 0, toastScripts: 0,
  });
  assert.deepEqual(outcome['controller-later#2'], outcome['controller-now#2']);
});

test('after the browser process ends, the environment and both views are made again and the page gets its state', async () => {
  await withSession({}, async session => {
    await waitFor('the first state', async () => (await receivedStates(session)) > 0);
    const before = session.driver.views().map(v => v.id);
    await session.driver.endBrowser();
    await waitFor('a state in a page of a new view', async () =>
      session.driver.views().some(v => v.kind === 'main' && !v.closed && !before.includes(v.id)) &&
      (await receivedStates(session)) > 0, 20000);
    await waitFor('the toast view made again', () =>
      session.driver.views().some(v => v.kind === 'toast' && !v.closed && !before.includes(v.id)));
    // The closing reached the browser's side too (a link closed with unread data in it was reset,
    // and the driver lost the last operations sent: the old views stayed open there).
    await waitFor('the old views closed in the driver', () =>
      before.every(id => session.driver.views().find(v => v.id === id).closed), 5000);
    const log = await session.standinLog();
    // Every old controller was closed before the new environment was asked for.
    const created = log.filter(l => l.startsWith('CreateCoreWebView2EnvironmentWithOptions browserFolder'));
    assert.equal(created.length, 2);
    const again = log.lastIndexOf(created[1]);
    for (const id of before) assert.ok(log.slice(0, again).includes(`view#${id} Close`), `view#${id} closed`);
    assert.equal(session.program.exitCode, null);
  });
});

test('the settings the host makes: zoom, status bar, accelerators, swipe, pinch and autofill off; dev tools as built', async () => {
  const build = process.env.BRIMLET_WINDOWS_BUILD ?? new URL('../../../build/windows', import.meta.url).pathname;
  const programs = [
    // The test build: developer tools on.
    [null, 'AreDevToolsEnabled=1'],
    // Built with the release program's developer-tools setting (off unless asked for).
    [`${build}/tests/webview2_standin/program-as-release/Brimlet.exe`, 'AreDevToolsEnabled=0'],
  ];
  for (const [program, devTools] of programs) {
    await withSession({ program }, async session => {
      await waitFor('the first state', async () => (await receivedStates(session)) > 0);
      for (const view of session.driver.views()) {
        const settings = (await session.standinLog()).filter(l => l.startsWith(`settings view#${view.id} `))
          .map(l => l.slice(`settings view#${view.id} `.length));
        assert.deepEqual(settings.sort(), ['AreBrowserAcceleratorKeysEnabled=0', 'AreDefaultContextMenusEnabled=0',
          devTools, 'IsGeneralAutofillEnabled=0', 'IsPasswordAutosaveEnabled=0', 'IsPinchZoomEnabled=0',
          'IsStatusBarEnabled=0', 'IsSwipeNavigationEnabled=0', 'IsZoomControlEnabled=0'], `${view.kind} of ${program ?? 'the test build'}`);
      }
    });
  }
});
