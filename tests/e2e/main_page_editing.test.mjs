// The main page driven as a user would, against the real Brimlet.exe: a layout saved from the
// page shows in the sidebar, and a window dragged in the preview lands in the layouts file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { BrimletSession, waitFor } from './support/brimlet_session.mjs';

const NAME = 'E2E Park';
let session;
// The first-run card covers a fresh profile's page; this test starts past it, as after the
// demonstration, and removes the flag again afterwards.
function demoDone(on) {
  const env = { ...process.env };
  for (const m of readFileSync(`${process.env.BRIMLET_RIG_DIR ?? 'build/rig'}/env`, 'utf8').matchAll(/^export ([A-Z_]+)=(.*)$/gm)) env[m[1]] = m[2].replace(/\\(.)/g, '$1');
  const args = on ? ['add', 'HKCU\\Software\\Brimlet', '/v', 'DemoDone', '/t', 'REG_DWORD', '/d', '1', '/f']
    : ['delete', 'HKCU\\Software\\Brimlet', '/v', 'DemoDone', '/f'];
  try { execFileSync('wine', ['reg', ...args], { env, stdio: 'ignore' }); } catch { /* nothing to delete */ }
}

before(async () => {
  demoDone(true);
  session = await BrimletSession.start({ windows: ['title=E2E Notes;rect=240,160,640,420'] });
});
after(async () => {
  await session?.stop();
  demoDone(false);
});

const layoutIn = (states, name) => states.map(s => s.layouts.find(l => l.name === name)).filter(Boolean).at(-1);

test('save from the page, see it in the sidebar, drag a window in the preview, find it in the layouts file', async () => {
  const { page } = session;
  await waitFor('the first state document', async () => (await session.states())[0]);
  await page.keyboard.press('Control+N');
  await page.locator('#layout-name').fill(NAME);
  await page.locator('#save-button').click();

  const row = page.locator('.layout-row', { hasText: NAME });
  await row.waitFor({ timeout: 20000 });
  assert.equal(await page.locator('.layout-row.selected .row-name').textContent(), NAME);
  assert.equal(await page.locator('#head .title').textContent(), NAME);

  const saved = layoutIn(await session.states(), NAME);
  const index = saved.windows.findIndex(w => w.title === 'E2E Notes') + 1;
  assert.ok(index > 0, 'the fixture window was saved');
  const before = saved.windows[index - 1];

  const tile = page.locator(`.stage .tile[data-position="${index}"]`);
  await page.waitForFunction(() => !document.querySelector('.stage .entering'));
  const box = await tile.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 4);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 37, box.y + box.height / 2 + 4 + 23, { steps: 8 });
  await page.mouse.up();

  // The page's own copy changed at release; the program's answer is the next state and the file.
  const sent = await page.evaluate(i => document.querySelector('.stage').geometry.windows[i - 1].unit, index);
  assert.notDeepEqual(sent, before.unit);
  const stored = await waitFor('the moved window in the layouts file', async () => {
    const file = JSON.parse(await readFile(session.layoutsFile, 'utf8'));
    const w = file.layouts[NAME]?.windows?.[index - 1];
    return w && w.unit.x !== before.unit.x ? w : null;
  });
  assert.equal(stored.title, 'E2E Notes');
  for (const k of ['x', 'y', 'w', 'h']) assert.ok(Math.abs(stored.unit[k] - sent[k]) < 1e-9, `${k}: ${stored.unit[k]} vs ${sent[k]}`);
  const next = await waitFor('a state with the moved window', async () => {
    const w = layoutIn(await session.states(), NAME).windows[index - 1];
    return w.unit.x === sent.x ? w : null;
  });
  assert.deepEqual(next.unit, stored.unit);
});
