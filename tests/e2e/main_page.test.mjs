import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { BrimletSession, waitFor } from './support/brimlet_session.mjs';

let session;
before(async () => {
  session = await BrimletSession.start({ windows: ['title=E2E Editor;rect=200,150,800,600'] });
});
after(async () => { await session?.stop(); });

test('the main page gets the state after "ready", and "save" shows the new layout', async () => {
  const first = await waitFor('the first state document', async () => (await session.states())[0]);
  assert.ok(first.screens.length >= 1, 'the screens connected now');
  assert.ok(first.current.some(w => w.title === 'E2E Editor'), 'the fixture window is among the current windows');
  assert.equal(first.trusted, true);
  assert.equal(first.update.status, 'idle');
  assert.equal(first.layouts.some(l => l.name === 'E2E Desk'), false);

  await session.page.evaluate(() => window.ipc.postMessage(JSON.stringify({ action: 'save', name: 'E2E Desk' })));
  const saved = await waitFor('a state with the new layout', async () =>
    (await session.states()).find(s => s.layouts.some(l => l.name === 'E2E Desk')));
  const layout = saved.layouts.find(l => l.name === 'E2E Desk');
  assert.equal(layout.matchesCurrent, true);
  const window = layout.windows.find(w => w.title === 'E2E Editor');
  assert.ok(window, 'the fixture window is in the layout');
  assert.match(window.bundleID, /window_fixture\.exe$/i);
  assert.equal(saved.lastApplied, 'E2E Desk');

  const file = JSON.parse(await readFile(session.layoutsFile, 'utf8'));
  assert.deepEqual(file.layouts['E2E Desk'].windows.map(w => w.title).filter(t => t === 'E2E Editor'), ['E2E Editor']);
});

test('an outside link reaches open_url and the page stays', async () => {
  const before = session.page.url();
  await session.page.evaluate(() => {
    const link = document.createElement('a');
    link.id = 'e2e-outside';
    link.href = 'https://example.com/brimlet-e2e?from=page';
    link.textContent = 'outside';
    // Above the page's own overlays (a fresh profile shows the first-run card).
    link.style.cssText = 'position: fixed; left: 8px; top: 8px; z-index: 10000';
    document.body.append(link);
  });
  await session.page.click('#e2e-outside');
  const opened = await waitFor('the system asked to open the link', async () => {
    const urls = await session.openedUrls();
    return urls.length ? urls : null;
  });
  assert.deepEqual(opened, ['https://example.com/brimlet-e2e?from=page']);
  assert.equal(session.page.url(), before);
  assert.equal(await session.page.evaluate(() => window.ipc !== undefined && Object.isFrozen(window.ipc)), true);
});
