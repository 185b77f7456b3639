// Dragging windows in the editable stage with a real pointer, and the stage's keyed drawing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';
import { deskState, SCREEN_A as A, SCREEN_B as B } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

async function withDesk(run) {
  const host = await openPage(browser, { reducedMotion: 'reduce', storage: { 'brimlet-try-it-done': '1' } });
  await host.pushState(deskState());
  await settled(host.page);
  await host.clearMessages();
  try {
    await run(host, host.page);
  } finally {
    await host.close();
  }
}

// New tiles fade in from a slightly smaller size; measure them once they are in place.
const settled = page => page.waitForFunction(() => !document.querySelector('.stage .entering'));

// Screen boxes and a tile's rectangle, in page coordinates.
async function geometry(page) {
  return page.evaluate(() => {
    const stage = document.querySelector('.stage');
    const s = stage.getBoundingClientRect();
    const boxes = stage.geometry.boxes.map(b => ({ ...b, x: b.x + s.left, y: b.y + s.top }));
    const tiles = {};
    for (const t of stage.querySelectorAll('.tile')) {
      const r = t.getBoundingClientRect();
      tiles[t.dataset.position] = { x: r.left, y: r.top, w: r.width, h: r.height };
    }
    return { boxes, tiles };
  });
}

async function drag(page, from, dx, dy, steps = 8) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx, from.y + dy, { steps });
  await page.mouse.up();
}

const centre = r => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 + 4 });
const fourDecimals = v => Math.abs(v * 10000 - Math.round(v * 10000)) < 1e-6;

test('a drag onto the other screen sends one "moveWindow" with its index, screen and unit', async () => {
  await withDesk(async (host, page) => {
    const { boxes, tiles } = await geometry(page);
    const [, right] = boxes;
    // The Notes window (first in the layout) to the middle-left of the right screen.
    const dx = right.x + right.w * 0.15 - tiles[1].x;
    await drag(page, centre(tiles[1]), dx, 0, 12);
    const moves = await host.actions('moveWindow');
    assert.equal(moves.length, 1);
    const [move] = moves;
    assert.equal(move.name, 'Desk');
    assert.equal(move.index, 1);
    assert.equal(move.screen, B.uuid);
    assert.deepEqual(Object.keys(move.unit).sort(), ['h', 'w', 'x', 'y']);
    assert.ok(Object.values(move.unit).every(fourDecimals), JSON.stringify(move.unit));
    assert.equal(move.unit.w, 0.3);
    assert.ok(Math.abs(move.unit.x - 0.15) < 0.01, `x ${move.unit.x}`);
    assert.ok(Math.abs(move.unit.y - 0.1) < 0.01, `y ${move.unit.y}`);
    // The page's copy moved the tile there at once.
    const after = await geometry(page);
    assert.ok(after.tiles[1].x > right.x, 'the tile now lies on the right screen');
    assert.deepEqual(await host.messages(), moves, 'nothing else was sent');
  });
});

test('a moved edge catches on the screen middle at 8 px and not at 10 px', async () => {
  for (const [offset, snapped] of [[8, true], [-8, true], [10, false]]) {
    await withDesk(async (host, page) => {
      const { boxes, tiles } = await geometry(page);
      const left = boxes[0];
      // The Notes window's left edge is its tile's left minus the 2 px inset.
      const edge = tiles[1].x - 2;
      const dx = left.x + left.w / 2 + offset - edge;
      await drag(page, centre(tiles[1]), dx, 0);
      const [move] = await host.actions('moveWindow');
      if (snapped) assert.equal(move.unit.x, 0.5, `${offset} px`);
      else assert.ok(Math.abs(move.unit.x - (0.5 + offset / left.w)) < 0.002, `${offset} px gave ${move.unit.x}`);
    });
  }
});

test('a press and release without moving 3 pixels sends nothing and moves nothing', async () => {
  await withDesk(async (host, page) => {
    const before = await geometry(page);
    await drag(page, centre(before.tiles[2]), 2, 0, 2);
    assert.deepEqual(await host.messages(), []);
    assert.deepEqual((await geometry(page)).tiles, before.tiles);
  });
});

test('a window dropped over the gap between screens goes to the nearer one', async () => {
  for (const [nudge, uuid] of [[2, B.uuid], [-2, A.uuid]]) {
    await withDesk(async (host, page) => {
      const { boxes, tiles } = await geometry(page);
      const gapMiddle = (boxes[0].x + boxes[0].w + boxes[1].x) / 2;
      const from = centre(tiles[1]);
      await drag(page, from, gapMiddle + nudge - (tiles[1].x + tiles[1].w / 2), 0);
      const [move] = await host.actions('moveWindow');
      assert.equal(move.screen, uuid, `${nudge} px from the gap's middle`);
    });
  }
});

test('dragged past the edge a window is clamped; its corner resizes within the screen and to 28 px at least', async () => {
  await withDesk(async (host, page) => {
    const { tiles } = await geometry(page);
    await drag(page, centre(tiles[2]), 0, 2000);
    let [move] = await host.actions('moveWindow');
    assert.deepEqual(move.unit, { x: 0.5, y: 0.6, w: 0.4, h: 0.4 }, 'clamped to the bottom, the right edge caught on x = 0.9');
  });
  const round4 = v => Math.round(v * 10000) / 10000;
  for (const [dx, dy, unitFor] of [
    [3000, 3000, () => ({ x: 0.1, y: 0.1, w: 0.9, h: 0.9 })],
    // On this stage 28 px (plus the inset) is more than 0.05 of the screen.
    [-3000, -3000, box => ({ x: 0.1, y: 0.1, w: round4(32 / box.w), h: round4(32 / (box.h - box.bar)) })],
  ]) {
    await withDesk(async (host, page) => {
      const { boxes, tiles } = await geometry(page);
      const unit = unitFor(boxes[0]);
      if (dx < 0) assert.ok(unit.w > 0.05 && unit.w < 0.2, JSON.stringify(unit));
      const t = tiles[1];
      await page.locator('.tile[data-position="1"]').hover();
      await drag(page, { x: t.x + t.w - 5, y: t.y + t.h - 5 }, dx, dy);
      const [move] = await host.actions('moveWindow');
      assert.deepEqual(move, { action: 'moveWindow', name: 'Desk', index: 1, screen: A.uuid, unit });
    });
  }
});

test('the remove mark sends "removeWindow" with the window’s position', async () => {
  await withDesk(async (host, page) => {
    const tile = page.locator('.tile[data-position="3"]');
    await tile.hover();
    assert.equal(await tile.locator('.tile-remove').getAttribute('title'), 'Remove this window from the layout');
    await tile.locator('.tile-remove').click();
    assert.deepEqual(await host.messages(), [{ action: 'removeWindow', name: 'Desk', index: 3 }]);
  });
});

test('a new state reuses the tiles by key; windows gone fade out and are removed', async () => {
  const host = await openPage(browser, { storage: { 'brimlet-try-it-done': '1' } });
  try {
    const page = host.page;
    await host.pushState(deskState());
    await page.evaluate(() => { document.querySelector('.tile[data-key="w:C:\\\\Apps\\\\Mail.exe#1"]').marked = true; });
    const next = deskState();
    next.layouts[0].windows[1].unit = { x: 0, y: 0, w: 0.4, h: 0.4 };
    next.layouts[0].windows.splice(0, 1);
    await host.pushState(next);
    const state = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.stage > .tile')].map(t =>
      [t.dataset.key, { reused: t.marked === true, leaving: t.classList.contains('leaving') }])));
    assert.deepEqual(await state(), {
      'w:C:\\Apps\\Notes.exe#1': { reused: false, leaving: true },
      'w:C:\\Apps\\Mail.exe#1': { reused: true, leaving: false },
      'w:C:\\Apps\\Editor.exe#1': { reused: false, leaving: false },
    });
    await page.waitForTimeout(400);
    assert.deepEqual(Object.keys(await state()).sort(), ['w:C:\\Apps\\Editor.exe#1', 'w:C:\\Apps\\Mail.exe#1']);
    const tip = await page.locator('.tile[data-position="2"]').getAttribute('title');
    assert.equal(tip, 'Editor — Editor window\nDrag to move it, or its corner to resize');
  } finally {
    await host.close();
  }
});
