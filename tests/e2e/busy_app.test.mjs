// A busy application under the real Brimlet.exe: while its window takes three seconds for every
// move, the main page's actions are still answered at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { BrimletSession, waitFor } from './support/brimlet_session.mjs';

const busy = { title: 'E2E Busy', rect: [300, 200, 700, 500] };
const layout = 'E2E Busy Desk';

let session;
before(async () => {
  session = await BrimletSession.start({ windows: [`title=${busy.title};rect=${busy.rect.join(',')};busy_ms=3000`] });
});
after(async () => { await session?.stop(); });

const send = message => session.page.evaluate(m => window.ipc.postMessage(JSON.stringify(m)), message);
const busyRect = () => execFileSync('wine', [session.env.BRIMLET_RIG_TOOL, 'windows'], { env: session.env, encoding: 'utf8' })
  .replace(/\r/g, '').split('\n').find(l => l.endsWith(` title=${busy.title}`))?.match(/ rect=(\S+)/)?.[1];

test('while a busy window is being placed, a page action is answered before its move is over', async () => {
  await send({ action: 'save', name: layout });
  const saved = await waitFor('the saved layout in a state', async () =>
    (await session.states()).flatMap(s => s.layouts).find(l => l.name === layout));
  const index = saved.windows.findIndex(w => w.title === busy.title) + 1;
  assert.ok(index > 0, 'the busy window is in the layout');
  await send({ action: 'moveWindow', name: layout, index, screen: saved.windows[index - 1].screen,
    unit: { x: 0.05, y: 0.1, w: 0.4, h: 0.45 } });
  const start = busyRect();
  assert.equal(start, busy.rect.join(','));

  // Applied and asked from the page, on the page's clock: the glide of one window is over after
  // 1.25 s and its placement then waits on the window, which is inside the glide's first step
  // until at least three seconds after the apply.
  const timing = await session.page.evaluate(async (name) => {
    const states = () => window.brimletReceived.filter(m => m.type === 'state').length;
    const applied = performance.now();
    window.ipc.postMessage(JSON.stringify({ action: 'apply', name }));
    await new Promise(r => setTimeout(r, 1800));
    const before = states();
    const asked = performance.now();
    window.ipc.postMessage(JSON.stringify({ action: 'ready' }));
    while (states() === before && performance.now() - asked < 20000) await new Promise(r => setTimeout(r, 1));
    return { asked: asked - applied, answered: performance.now() - asked };
  }, layout);
  console.log(`# asked ${timing.asked.toFixed(0)} ms after the apply, answered in ${timing.answered.toFixed(1)} ms`);
  assert.ok(timing.asked + timing.answered < 3000, 'the answer waited for the busy window');
  await waitFor('the busy window moved on', async () => busyRect() !== start, 20000);
});
