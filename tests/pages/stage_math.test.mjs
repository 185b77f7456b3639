// The stage's geometry and the drag rules, imported from their modules inside Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';

let browser;
let host;
before(async () => {
  browser = await launchBrowser();
  host = await openPage(browser);
});
after(async () => {
  await host?.close();
  await browser?.close();
});

const geometry = (fn, ...args) => host.callModule('main/stage_geometry.js', fn, ...args);
const drag = (fn, ...args) => host.callModule('main/drag_math.js', fn, ...args);

// A 500 x 300 box with no title strip: one stage pixel is 1/500 of the width.
const box = { x: 0, y: 0, w: 500, h: 300, bar: 0, uuid: 'A', name: 'A' };

test('stage size follows the pane, its height 0.46 of the width within 280 to 420', async () => {
  for (const [pane, expected] of [
    [1080, { width: 1000, height: 420 }],
    [800, { width: 720, height: 331 }],
    [600, { width: 520, height: 280 }],
  ]) {
    assert.deepEqual(await geometry('stageSize', pane), expected, `pane ${pane}`);
  }
});

test('screens are scaled into the stage with their gaps and title strips', async () => {
  const screens = [
    { uuid: 'L', name: 'Left', frame: { x: -1000, y: 0, w: 1000, h: 500 } },
    { uuid: 'R', name: 'Right', frame: { x: 0, y: 0, w: 1000, h: 500 } },
  ];
  const margins = { side: 48, top: 30, bottom: 44, gap: 8 };
  const [left, right] = await geometry('screenBoxes', screens, 1000, 420, margins, true);
  // k = min(904 / 2000, 346 / 500) = 0.452; the pair is centred, 48 px in from each side.
  assert.deepEqual(left, { x: 52, y: 30 + (346 - 226) / 2 + 4, w: 444, h: 218, name: 'Left', uuid: 'L', bar: Math.max(5, 0.032 * 218) });
  assert.equal(right.x, 500 + 4);
  assert.equal(right.y, left.y);
});

test('screens without a frame stand side by side on the fallback frame', async () => {
  const margins = { side: 48, top: 30, bottom: 44, gap: 8 };
  const bare = [{ uuid: 'A', name: 'A' }, { uuid: 'B', name: 'B', frame: null }, { uuid: 'C', name: 'C', frame: { x: 1 } }];
  const framed = bare.map((s, i) => ({ ...s, frame: { x: 1800 * i, y: 0, w: 1728, h: 1117 } }));
  const drawn = await geometry('screenBoxes', bare, 1000, 420, margins, true);
  assert.deepEqual(drawn, await geometry('screenBoxes', framed, 1000, 420, margins, true));
  assert.ok(drawn[0].x < drawn[1].x && drawn[1].x < drawn[2].x && drawn[0].w > 100);
});

test('two windows of one app keep their own keys, in area order', async () => {
  const order = await geometry('drawingOrder', [
    { bundleID: 'C:\\a.exe', unit: { x: 0, y: 0, w: 0.2, h: 0.2 } },
    { bundleID: 'C:\\b.exe', unit: { x: 0, y: 0, w: 0.5, h: 0.5 } },
    { bundleID: 'C:\\a.exe', unit: { x: 0, y: 0, w: 0.4, h: 0.4 } },
  ]);
  assert.deepEqual(order.map(i => [i.key, i.position]), [['w:C:\\b.exe#1', 2], ['w:C:\\a.exe#1', 3], ['w:C:\\a.exe#2', 1]]);
});

test('a moved edge snaps to the middle at 8 px and not at 9 px', async () => {
  // The raw rectangle includes the 2 px inset; its left edge is the window's left edge.
  for (const [offset, x] of [[8, 0.5], [-8, 0.5], [9, 0.518], [-9, 0.482]]) {
    const unit = await drag('movedUnit', { x: 250 + offset, y: 100, w: 100, h: 60 }, box, []);
    assert.equal(unit.x, x, `left edge ${offset} px from the middle`);
  }
});

test('edges catch on the other windows and the nearest line wins', async () => {
  const others = [{ x: 0.3, y: 0.1, w: 0.2, h: 0.3 }];
  // Right edge 4 px short of the other window's left edge (0.3), left edge 6 px past 0: the
  // right edge is nearer, so the window moves 4 px right.
  const unit = await drag('movedUnit', { x: 6, y: 150, w: 140, h: 60 }, box, others);
  assert.equal(unit.x, 0.02);
  const tie = await drag('pull', [0.1, 0.2], [0.11, 0.19], 0.05);
  assert.ok(Math.abs(tie - 0.01) < 1e-12, `a tie goes to the first pair (${tie})`);
  assert.equal(await drag('pull', [0.1], [0.2], 0.1), 0, 'a distance equal to the reach does not pull');
});

test('a window dragged partly off its screen is clamped inside', async () => {
  for (const [raw, expected] of [
    [{ x: 450, y: -40, w: 100, h: 60 }, { x: 0.8, y: 0, w: 0.2, h: 0.2 }],
    [{ x: -30, y: 280, w: 100, h: 60 }, { x: 0, y: 0.8, w: 0.2, h: 0.2 }],
    [{ x: -50, y: 10, w: 700, h: 400 }, { x: 0, y: 0, w: 1, h: 1 }],
  ]) {
    assert.deepEqual(await drag('movedUnit', raw, box, []), expected, JSON.stringify(raw));
  }
});

test('resizing keeps at least 0.05 of the screen and stops at its edges', async () => {
  const old = { x: 0.5, y: 0.5, w: 0.2, h: 0.2 };
  for (const [raw, expected] of [
    [{ x: 250, y: 150, w: 32, h: 32 }, { x: 0.5, y: 0.5, w: 0.064, h: 0.1067 }],
    [{ x: 250, y: 150, w: 14, h: 10 }, { x: 0.5, y: 0.5, w: 0.05, h: 0.05 }],
    [{ x: 250, y: 150, w: 400, h: 400 }, { x: 0.5, y: 0.5, w: 0.5, h: 0.5 }],
    // The right edge 8 px short of the screen's edge catches on it.
    [{ x: 250, y: 150, w: 242, h: 60 }, { x: 0.5, y: 0.5, w: 0.5, h: 0.2 }],
  ]) {
    assert.deepEqual(await drag('resizedUnit', raw, box, old, []), expected, JSON.stringify(raw));
  }
});

test('a window dropped over the gap goes to the nearer screen', async () => {
  const a = { ...box, uuid: 'A', w: 100, h: 100 };
  const b = { ...box, uuid: 'B', x: 108, w: 100, h: 100 };
  for (const [centreX, uuid] of [[103, 'A'], [105, 'B'], [104, 'A'], [50, 'A'], [300, 'B']]) {
    const chosen = await drag('nearestBox', [a, b], { x: centreX - 10, y: 40, w: 20, h: 20 });
    assert.equal(chosen.uuid, uuid, `centre at ${centreX}`);
  }
});
