// The main view follows its window, on the stand-in: after a resize its bounds are the window's
// client area (and the page's viewport follows); hidden it stops rendering, shown again it
// renders and the keyboard focus goes into the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

let session;
before(async () => {
  session = await BrimletSession.start({ host: 'webview2' });
  await waitFor('the first state', async () => (await session.states()).length > 0);
});
after(async () => { await session?.stop(); });

// Not synchronous: the stand-in's driver runs in this process and must go on answering.
const wine = async (...args) =>
  (await promisify(execFile)('wine', args, { env: session.env, encoding: 'utf8' })).stdout.replace(/\r/g, '');
const rigTool = (...args) => wine(session.env.BRIMLET_RIG_TOOL, ...args);

async function mainWindow() {
  const lines = (await rigTool('windows', '--all')).split('\n');
  const line = lines.find(l => / title=Brimlet$/.test(l) && !/ (popup|tool) /.test(l));
  return /hwnd=(\S+)/.exec(line)[1];
}

const mainView = () => session.driver.views().find(v => v.kind === 'main' && !v.closed);
const viewLines = async () => (await session.standinLog()).filter(l => l.startsWith(`view#${mainView().id} `))
  .map(l => l.slice(`view#${mainView().id} `.length));
const lastBounds = async () => (await viewLines()).filter(l => l.startsWith('put_Bounds ')).at(-1);

test('after a resize the view\'s bounds are the window\'s client area, and the viewport follows', async () => {
  const hwnd = await mainWindow();
  for (const [w, h] of [[1000, 700], [1300, 820]]) {
    const [cw, ch] = (await rigTool('client-size', hwnd, String(w), String(h))).trim().split(',').map(Number);
    assert.ok(cw > 900 && cw < w && ch > 600 && ch < h, `client ${cw}x${ch} of ${w}x${h}`);
    await waitFor(`bounds ${cw}x${ch}`, async () => (await lastBounds()) === `put_Bounds 0,0,${cw}x${ch}`);
    await waitFor(`viewport ${cw}x${ch}`, async () =>
      JSON.stringify(await session.page.evaluate(() => [innerWidth, innerHeight])) === JSON.stringify([cw, ch]));
  }
});

test('hidden, the view stops rendering; shown again, it renders with the window\'s bounds and takes the focus', async () => {
  const hwnd = await mainWindow();
  await session.page.evaluate(() => window.ipc.postMessage(JSON.stringify({ action: 'close' })));
  await waitFor('put_IsVisible 0', async () => (await viewLines()).at(-1) === 'put_IsVisible 0' ||
    (await viewLines()).filter(l => l.startsWith('put_IsVisible')).at(-1) === 'put_IsVisible 0');
  const hiddenAt = (await viewLines()).length;
  // A second start hands "show" over to the running copy.
  await wine(join(session.installDir, 'Brimlet.exe'));
  await waitFor('shown and focused', async () => {
    const since = (await viewLines()).slice(hiddenAt);
    const shown = since.indexOf('put_IsVisible 1');
    return shown >= 0 && since.slice(shown).some(l => l.startsWith('MoveFocus'));
  }).catch(async e => { e.message += '\n' + (await viewLines()).slice(hiddenAt - 3).join('\n'); throw e; });
  const [cw, ch] = (await rigTool('client-size', hwnd)).trim().split(',').map(Number);
  assert.equal(await lastBounds(), `put_Bounds 0,0,${cw}x${ch}`);
});
