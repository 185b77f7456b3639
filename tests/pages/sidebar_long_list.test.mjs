// The sidebar with far more layouts than fit: only rows near the view are in the page, yet the
// keyboard reaches every row, screen readers hear each row's place in the whole list, and a row
// that changed while out of view shows the newest document when it comes back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, withPage as withMainPage } from './support/page_harness.mjs';
import { officeState, officeWindows } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const calm = { reducedMotion: 'reduce', storage: { 'brimlet-seen-changes': '1.4', 'brimlet-try-it-done': '1' } };
const withPage = (state, run) => withMainPage(browser, state, run, calm);

const pad = i => String(i).padStart(3, '0');

// 200 layouts for the screens connected now ("Desk 000"…) and 100 for the home screens.
function longState(change = () => {}) {
  const state = officeState();
  const [, home, office] = state.layouts;
  state.layouts = [
    ...Array.from({ length: 200 }, (_, i) => ({ ...office, autoApply: false, name: `Desk ${pad(i)}`, windows: officeWindows() })),
    ...Array.from({ length: 100 }, (_, i) => ({ ...home, autoApply: false, name: `Home ${pad(i)}` })),
  ];
  state.lastApplied = null;
  change(state);
  return state;
}

const focusedKey = page => page.evaluate(() => document.activeElement?.dataset?.focus ?? document.activeElement?.tagName);
const drawnRows = page => page.locator('.layout-row').evaluateAll(rows => rows.map(r => r.dataset.layout));
const rowMeta = (page, name) => page.locator(`.layout-row[data-layout="${name}"] .row-meta`).textContent();
const scrollList = (page, to) => page.locator('.side-scroll').evaluate((list, end) => {
  list.scrollTop = end ? list.scrollHeight : 0;
}, to === 'end');

// Whether the row of `name` lies wholly inside the visible part of the list.
const rowInView = (page, name) => page.evaluate(n => {
  const row = document.querySelector(`.layout-row[data-layout="${n}"]`);
  const list = document.querySelector('.side-scroll').getBoundingClientRect();
  const r = row?.getBoundingClientRect();
  return !!r && r.top >= list.top - 1 && r.bottom <= list.bottom + 1;
}, name);

test('only rows near the view are in the page, and the list scrolls its whole length', async () => {
  await withPage(longState(), async (host, page) => {
    const first = await drawnRows(page);
    assert.ok(first.length < 40, `${first.length} rows drawn`);
    assert.equal(first[0], 'Desk 000');
    assert.ok(!first.includes('Home 099'));
    // The stand-ins for the rows out of view have their height: at the end of the list the last
    // row is drawn and in view.
    await scrollList(page, 'end');
    await page.waitForFunction(() => document.querySelector('.layout-row[data-layout="Home 099"]'));
    assert.ok(await rowInView(page, 'Home 099'));
    assert.ok(!(await drawnRows(page)).includes('Desk 010'));
  });
});

test('screen readers hear each row as an item of its group’s whole list', async () => {
  await withPage(longState(), async (host, page) => {
    await scrollList(page, 'end');
    await page.waitForFunction(() => document.querySelector('.layout-row[data-layout="Home 099"]'));
    // Every drawn row is an item that says its place among all 200 (or 100), not among the rows drawn.
    const items = await page.locator('.layout-row').evaluateAll(rows => rows.map(r => {
      const item = r.closest('[role=listitem]');
      return { name: r.dataset.layout, of: item?.getAttribute('aria-setsize'), at: item?.getAttribute('aria-posinset') };
    }));
    assert.ok(items.some(i => i.name === 'Home 099'));
    for (const { name, of, at } of items) {
      const [, group, number] = name.match(/^(Desk|Home) (\d{3})$/);
      assert.deepEqual({ of, at }, { of: group === 'Desk' ? '200' : '100', at: String(Number(number) + 1) }, name);
    }
    // What the accessibility tree holds: one named list a group, its items the rows' buttons.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map(n => [n.nodeId, n]));
    const lists = nodes.filter(n => n.role?.value === 'list' && !n.ignored);
    assert.deepEqual(lists.map(n => n.name?.value), ['Laptop + 2 × DELL U2720Q', 'Laptop + LG HDR 4K']);
    const itemsOfHome = lists[1].childIds.map(id => byId.get(id)).filter(n => !n.ignored);
    assert.ok(itemsOfHome.length > 0 && itemsOfHome.every(n => n.role.value === 'listitem'));
    assert.ok(itemsOfHome.every(n => byId.get(n.childIds[0])?.role.value === 'button'));
  });
});

test('the keys on a row reach rows that were not drawn, focus them and bring them into view', async () => {
  const steps = [['End', 'Home 099'], ['ArrowUp', 'Home 098'], ['Home', 'Desk 000'], ['ArrowDown', 'Desk 001']];
  await withPage(longState(), async (host, page) => {
    await page.locator('.layout-row[data-layout="Desk 000"]').click();
    for (const [key, name] of steps) {
      await page.keyboard.press(key);
      assert.equal(await focusedKey(page), `row:${name}`, `after ${key}`);
      assert.equal(await page.locator('.layout-row.selected').getAttribute('data-layout'), name);
      assert.ok(await rowInView(page, name), `${name} in view after ${key}`);
    }
    // Between groups the arrows go on into the next one and back.
    await page.locator('.rows').nth(1).evaluate(list => list.scrollIntoView());
    await page.locator('.layout-row[data-layout="Home 000"]').click();
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedKey(page), 'row:Desk 199');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedKey(page), 'row:Home 000');
    assert.deepEqual(await host.messages(), []);
  });
});

test('Tab walks the rows in order past those drawn when it started', async () => {
  await withPage(longState(), async (host, page) => {
    const drawnAtStart = (await drawnRows(page)).length;
    await page.locator('.layout-row[data-layout="Desk 000"]').focus();
    for (let i = 1; i <= drawnAtStart + 10; i++) {
      await page.keyboard.press('Tab');
      assert.equal(await focusedKey(page), `row:Desk ${pad(i)}`);
    }
  });
});

test('a focused or selected row stays when scrolled away, and a redraw keeps the focus on it', async () => {
  await withPage(longState(), async (host, page) => {
    await page.locator('.layout-row[data-layout="Desk 002"]').click();
    await page.locator('.layout-row[data-layout="Desk 003"]').focus();
    await scrollList(page, 'end');
    await page.waitForFunction(() => document.querySelector('.layout-row[data-layout="Home 099"]'));
    assert.equal(await focusedKey(page), 'row:Desk 003');
    await host.pushState(longState());
    assert.equal(await focusedKey(page), 'row:Desk 003');
    assert.ok((await drawnRows(page)).includes('Desk 002'), 'the selected row is drawn');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedKey(page), 'row:Desk 003', 'the selection walks on from Desk 002');
    assert.ok(await rowInView(page, 'Desk 003'));
  });
});

test('a row that changed while out of view shows the newest document when it comes back', async () => {
  await withPage(longState(), async (host, page) => {
    // Desk 000 is selected (and so always drawn); Desk 005 is not.
    assert.equal(await rowMeta(page, 'Desk 005'), '7 windows');
    await scrollList(page, 'end');
    await page.waitForFunction(() => !document.querySelector('.layout-row[data-layout="Desk 005"]'));
    await host.pushState(longState(state => {
      Object.assign(state.layouts[5], { autoApply: true, windows: officeWindows().slice(0, 3) });
      state.lastApplied = 'Desk 005';
    }));
    await scrollList(page, 'start');
    await page.waitForFunction(() => document.querySelector('.layout-row[data-layout="Desk 005"]'));
    assert.equal(await rowMeta(page, 'Desk 005'), '3 windowsAutoActive');
    assert.equal(await page.locator('.layout-row[data-layout="Desk 005"] .thumb-tile').count(), 3);
  });
});
