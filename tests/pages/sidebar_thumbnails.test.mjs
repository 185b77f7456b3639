// The sidebar's thumbnails with more layouts than fit: each is drawn when its row comes into
// view, and a thumbnail in view follows the next state document.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, withPage } from './support/page_harness.mjs';
import { officeState, officeWindows } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

// Sixty copies of the "Office" layout, the first with one window fewer.
function manyLayouts() {
  const state = officeState();
  const office = state.layouts.find(l => l.name === 'Office');
  state.layouts = Array.from({ length: 60 }, (_, i) => ({
    ...office, name: `Desk ${String(i).padStart(2, '0')}`, windows: officeWindows().slice(i === 0 ? 1 : 0),
  }));
  state.lastApplied = null;
  return state;
}

const tilesOf = (page, name) => page.locator('.layout-row', { hasText: name }).locator('.thumb-tile').count();
// A row far out of view is not in the page at all: the list is scrolled to bring it in.
const scrollList = (page, to) => page.locator('.side-scroll').evaluate((list, end) => {
  list.scrollTop = end ? list.scrollHeight : 0;
}, to === 'end');

test('a thumbnail is drawn once its row scrolls into view, and one in view follows the next document', async () => {
  await withPage(browser, manyLayouts(), async (host, page) => {
    await page.waitForFunction(() => document.querySelector('.layout-row .thumb-tile'));
    assert.equal(await tilesOf(page, 'Desk 00'), 6);
    assert.equal(await tilesOf(page, 'Desk 59'), 0, 'far out of view: not drawn yet');

    await scrollList(page, 'end');
    await page.waitForFunction(() => [...document.querySelectorAll('.layout-row')]
      .find(r => r.textContent.includes('Desk 59'))?.querySelectorAll('.thumb-tile').length === 7);

    // Desk 59 is in view: a document that gives it two windows redraws it; Desk 00, now out of
    // view, is drawn from that document when it comes back.
    const next = manyLayouts();
    next.layouts[59].windows = officeWindows().slice(0, 2);
    next.layouts[0].windows = officeWindows().slice(0, 3);
    await host.pushState(next);
    await page.waitForFunction(() => [...document.querySelectorAll('.layout-row')]
      .find(r => r.textContent.includes('Desk 59'))?.querySelectorAll('.thumb-tile:not(.leaving)').length === 2);
    await scrollList(page, 'start');
    await page.waitForFunction(() => [...document.querySelectorAll('.layout-row')]
      .find(r => r.textContent.includes('Desk 00'))?.querySelectorAll('.thumb-tile:not(.leaving)').length === 3);
  });
});
