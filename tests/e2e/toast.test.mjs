// The toast of the real Brimlet.exe under Wine: its window as Windows reports it after an apply,
// its Undo putting the windows back, a notice waiting behind a toast with a button, and
// Ctrl+Alt+Shift+Z pressing that button from the keyboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { BrimletSession, waitFor } from './support/brimlet_session.mjs';

const editor = { title: 'E2E Toast Editor', rect: [300, 200, 700, 500] };
const layout = 'E2E Toast Desk';

let session;
let toastPage;
before(async () => {
  session = await BrimletSession.start({ windows: [`title=${editor.title};rect=${editor.rect.join(',')}`] });
  toastPage = await session.toastPage();
});
after(async () => { await session?.stop(); });

const rigTool = (...args) =>
  execFileSync('wine', [session.env.BRIMLET_RIG_TOOL, ...args], { env: session.env, encoding: 'utf8' }).replace(/\r/g, '');

function rect(text) {
  const [x, y, w, h] = text.split(',').map(Number);
  return { x, y, w, h };
}

// Every top-level window, hidden ones too, as `rig_tool windows --all` describes them.
function windows() {
  return rigTool('windows', '--all').split('\n').filter(l => l.startsWith('window ')).map(line => ({
    line,
    rect: rect(/ rect=(\S+)/.exec(line)[1]),
    title: / title=(.*)$/.exec(line)[1],
    marks: new Set(line.replace(/ title=.*$/, '').split(' ').slice(3)),
  }));
}

const toastWindow = () => windows().find(w => w.title === 'Brimlet' && w.marks.has('tool'));
const editorRect = () => windows().find(w => w.title === editor.title)?.rect;

function primaryWorkArea() {
  const line = rigTool('monitors').split('\n').find(l => / primary=1/.test(l));
  return rect(/ work=(\S+)/.exec(line)[1]);
}

const send = message => session.page.evaluate(m => window.ipc.postMessage(JSON.stringify(m)), message);
const shownTitle = () => toastPage.evaluate(() => document.querySelector('.card:not(.sink) .title')?.textContent ?? null);

test('after an apply the toast sits centred above the work area, topmost, never active, with no taskbar button; Undo puts the window back', async () => {
  // Save the editor where it is, then move it in the saved layout, as a drag in the preview would.
  await send({ action: 'save', name: layout });
  const saved = await waitFor('the saved layout in a state', async () =>
    (await session.states()).flatMap(s => s.layouts).find(l => l.name === layout));
  const index = saved.windows.findIndex(w => w.title === editor.title) + 1;
  assert.ok(index > 0, 'the editor is in the layout');
  const screen = saved.windows[index - 1].screen;
  await send({ action: 'moveWindow', name: layout, index, screen, unit: { x: 0.05, y: 0.1, w: 0.4, h: 0.45 } });
  await send({ action: 'close' });  // the user is not looking at the main window

  const before = editorRect();
  assert.deepEqual(before, { x: editor.rect[0], y: editor.rect[1], w: editor.rect[2], h: editor.rect[3] });
  await send({ action: 'apply', name: layout });
  await waitFor('the arranged toast', async () => (await shownTitle()) === `${layout} arranged`);
  // The saved place in the primary work area, once the glide and the placement pass are done.
  const work = primaryWorkArea();
  const target = { x: work.x + Math.round(0.05 * work.w), y: work.y + Math.round(0.1 * work.h),
    w: Math.round(0.4 * work.w), h: Math.round(0.45 * work.h) };
  await waitFor('the editor at its saved place', async () => JSON.stringify(editorRect()) === JSON.stringify(target));

  const toast = await waitFor('the toast window shown', async () => {
    const w = toastWindow();
    return w && !w.marks.has('hidden') ? w : null;
  });
  const card = await toastPage.evaluate(() => {
    const box = document.getElementById('wrap').getBoundingClientRect();
    return { w: Math.ceil(box.width), h: Math.ceil(box.height) };
  });
  // The rig runs at 96 DPI: CSS pixels are physical pixels and the gap is 64.
  assert.deepEqual(toast.rect, { x: work.x + Math.trunc((work.w - card.w) / 2), y: work.y + work.h - card.h - 64, w: card.w, h: card.h });
  for (const mark of ['popup', 'tool', 'noactivate', 'topmost']) assert.ok(toast.marks.has(mark), `${mark}: ${toast.line}`);
  for (const mark of ['foreground', 'appwindow']) assert.ok(!toast.marks.has(mark), `not ${mark}: ${toast.line}`);
  assert.ok(![...toast.marks].some(m => m.startsWith('owner=')), 'unowned tool windows get no taskbar button');

  await toastPage.click('.action');
  await waitFor('the editor back where it was', async () => {
    const r = editorRect();
    return r && r.x === before.x && r.y === before.y && r.w === before.w && r.h === before.h;
  });
  await waitFor('the confirmation offering Redo', async () => (await shownTitle()) === 'Windows put back');
  assert.equal(await toastPage.textContent('.card .action'), 'Redo');
  assert.ok(!toastWindow().marks.has('foreground'), 'the toast window is still not the active window');
});

test('a notice while a toast with a button is up waits until that toast is gone', async () => {
  assert.equal(await shownTitle(), 'Windows put back');
  await send({ action: 'apply', name: 'E2E Missing' });
  await new Promise(r => setTimeout(r, 500));
  assert.equal(await shownTitle(), 'Windows put back', 'the Redo toast is not cut short');

  await toastPage.click('.close');
  await waitFor('the waiting notice', async () => (await shownTitle()) === 'No layout named \u201CE2E Missing\u201D');
  const toast = await waitFor('the toast window shown again', async () => {
    const w = toastWindow();
    return w && !w.marks.has('hidden') ? w : null;
  });
  assert.ok(toast.marks.has('topmost'));
});

// Typed on the rig's display while a window of Wine's has the X focus: Wine hands hot keys over
// only then, and the toast never takes the focus.
function typeOnDisplay(keys) {
  const xid = execFileSync('xdotool', ['search', '--name', `^${editor.title}$`], { env: session.env, encoding: 'utf8' })
    .split('\n')[0].trim();
  execFileSync('xdotool', ['windowfocus', '--sync', xid, 'key', keys], { env: session.env });
}

// The program holds the shortcut from just before it shows the window, and then tells the page
// the card is on the screen (the card rises or swaps in).
const onScreen = title => waitFor(`"${title}" on the screen`, () => toastPage.evaluate(t => {
  const card = document.querySelector('.card:not(.sink)');
  return !!card && card.querySelector('.title')?.textContent === t && /\b(rise|swap)\b/.test(card.className);
}, title));

test('Ctrl+Alt+Shift+Z while a toast offers Undo undoes, then redoes while it offers Redo', async () => {
  const before = editorRect();
  const work = primaryWorkArea();
  const target = { x: work.x + Math.round(0.05 * work.w), y: work.y + Math.round(0.1 * work.h),
    w: Math.round(0.4 * work.w), h: Math.round(0.45 * work.h) };
  const at = r => JSON.stringify(editorRect()) === JSON.stringify(r);
  await send({ action: 'apply', name: layout });
  await onScreen(`${layout} arranged`);
  await waitFor('the editor at its saved place', async () => at(target));

  typeOnDisplay('ctrl+alt+shift+z');
  await waitFor('the editor back where it was', async () => at(before));
  await onScreen('Windows put back');

  typeOnDisplay('ctrl+alt+shift+z');
  await waitFor('the editor at its saved place again', async () => at(target));
  await onScreen(`${layout} arranged`);
});
