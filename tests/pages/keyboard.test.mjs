// The main page for a keyboard user: what Enter and the arrows do where the focus is, the focus
// across redraws and in what opens over the page, the stage moved by keys, and what every Tab
// stop looks like and is called.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, withPage as withMainPage } from './support/page_harness.mjs';
import { openInState } from './support/page_states.mjs';
import { officeState, deskState, SCREEN_A, SCREEN_B } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const calm = { reducedMotion: 'reduce', storage: { 'brimlet-seen-changes': '1.4', 'brimlet-try-it-done': '1' } };
const withPage = (state, run, options) => withMainPage(browser, state, run, { ...calm, ...options });

const selectedName = page => page.locator('.layout-row.selected .row-name').textContent();
const focusedKey = page => page.evaluate(() => document.activeElement?.dataset?.focus ?? document.activeElement?.tagName);
const focusedInside = (page, selector) => page.evaluate(s => !!document.activeElement?.closest(s), selector);

test('Enter on a row selects its layout and applies nothing; with no control focused it applies the selection', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('.layout-row', { hasText: 'Focus' }).focus();
    await page.keyboard.press('Enter');
    assert.equal(await selectedName(page), 'Focus');
    assert.deepEqual(await host.actions('apply'), []);
    assert.equal(await focusedKey(page), 'row:Focus');
    // Enter on other controls is theirs too: the auto-apply switch flips, nothing is applied.
    await page.locator('.auto-row .switch').focus();
    await page.keyboard.press('Enter');
    assert.deepEqual(await host.messages(), [{ action: 'toggleAuto', name: 'Focus' }]);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter');
    assert.deepEqual(await host.actions('apply'), [{ action: 'apply', name: 'Focus' }]);
  });
});

test('the focused control keeps the focus when a state document redraws the page', async () => {
  const controls = [
    ['row:Office', '.layout-row[data-layout="Office"]'],
    ['more', '.more'],
    ['auto-apply', '.auto-row .switch'],
    ['launch:C:\\Users\\ana\\AppData\\Roaming\\Spotify\\Spotify.exe#1', '.app-card:has-text("Spotify") .switch'],
    ['tile:1', '.stage .tile[data-position="1"]'],
    ['remove:6', '.stage .tile[data-position="6"] .tile-remove'],
    ['open-whats-new', '#open-whats-new'],
  ];
  await withPage(officeState(), async (host, page) => {
    for (const [key, selector] of controls) {
      await page.locator(selector).focus();
      await host.pushState(officeState());
      assert.equal(await focusedKey(page), key, `after a redraw with ${selector} focused`);
    }
    // A control that is gone passes the focus to the one after it.
    await page.locator('.layout-row[data-layout="Focus"]').focus();
    const state = officeState();
    state.layouts = state.layouts.filter(l => l.name !== 'Focus');
    await host.pushState(state);
    assert.equal(await focusedKey(page), 'row:Office');
  });
});

test('Arrow Down on a row moves the selection and the focus together; in the sidebar order only', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('.layout-row', { hasText: 'Focus' }).click();
    for (const expected of ['Office', 'Home desk', 'Home desk']) {
      await page.keyboard.press('ArrowDown');
      assert.equal(await selectedName(page), expected);
      assert.equal(await focusedKey(page), `row:${expected}`);
    }
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedKey(page), 'row:Office');
    assert.deepEqual(await host.messages(), []);
  });
});

test('the More menu takes the focus, the arrows walk its items, and Escape gives the focus back', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('.more').focus();
    await page.keyboard.press('Enter');
    assert.equal(await focusedKey(page), 'menu:replace');
    for (const expected of ['menu:rename', 'menu:delete', 'menu:replace']) {
      await page.keyboard.press('ArrowDown');
      assert.equal(await focusedKey(page), expected);
    }
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedKey(page), 'menu:delete');
    assert.equal(await selectedName(page), 'Office', 'the arrows did not switch the layout behind the menu');
    await page.keyboard.press('Tab');
    assert.equal(await focusedKey(page), 'menu:replace', 'Tab goes round the menu');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedKey(page), 'menu:delete');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.menu').count(), 0);
    assert.equal(await focusedKey(page), 'more');
    assert.deepEqual(await host.messages(), [], 'Escape closed the menu, not the window');

    // Open by a click, the focus on More: Arrow Down goes into the menu, not to the next layout.
    await page.locator('.more').click();
    await page.locator('.more').focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedKey(page), 'menu:replace');
    assert.equal(await selectedName(page), 'Office');

    // The delete confirmation is a named dialog that starts on Cancel; Cancel goes back to the item.
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    assert.equal(await page.getByRole('dialog', { name: 'Delete “Office”?' }).count(), 1);
    assert.equal(await focusedKey(page), 'confirm:cancel');
    await page.keyboard.press('Enter');
    assert.equal(await focusedKey(page), 'menu:delete');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual(await host.messages(), [{ action: 'delete', name: 'Office' }]);
    assert.equal(await focusedKey(page), 'row:Focus', 'the focus goes to what is selected now');
  });
});

// Tab and Shift+Tab a few times round; every stop inside `selector`.
async function tabsStayInside(page, selector, presses = 12) {
  const seen = new Set();
  for (let i = 0; i < presses; i++) {
    await page.keyboard.press(i % 4 === 3 ? 'Shift+Tab' : 'Tab');
    assert.ok(await focusedInside(page, selector), `Tab ${i + 1} left ${selector} for ${await focusedKey(page)}`);
    seen.add(await page.evaluate(() => document.activeElement.getAttribute('aria-label') ?? document.activeElement.textContent));
  }
  return seen.size;
}

test('dialogs start on their first control, keep Tab inside and give the focus back on Escape', async () => {
  const cases = [
    ['#open-settings', 'open-settings', 'Start at login', 5],
    ['#open-whats-new', 'open-whats-new', 'Changes by version', 2],
  ];
  for (const [opener, key, first, stops] of cases) {
    await withPage(officeState(), async (host, page) => {
      await page.locator(opener).focus();
      await page.keyboard.press('Enter');
      const name = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
      assert.equal(name, first);
      assert.equal(await tabsStayInside(page, '.dialog-card'), stops, `the Tab stops of ${opener}`);
      await host.pushState(officeState()); // the opener is drawn anew behind the dialog
      await page.keyboard.press('Escape');
      assert.equal(await focusedKey(page), key);
      assert.deepEqual(await host.messages(), []);
    });
  }
});

test('the what’s-new list scrolls by keyboard', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-whats-new').click();
    const list = page.locator('.dialog-backdrop:not(.closing) .dialog-scroll');
    assert.equal(await list.evaluate(n => n === document.activeElement && n.scrollHeight > n.clientHeight), true);
    await page.keyboard.press('PageDown');
    await page.waitForFunction(() => document.querySelector('.dialog-scroll').scrollTop > 0);
  }, { viewport: { width: 1100, height: 620 } });
});

test('the first-run card takes the focus, keeps Tab inside, and Escape leaves it for later', async () => {
  await withPage({ ...officeState(), demoDone: false }, async (host, page) => {
    assert.equal(await focusedKey(page), 'show-me');
    await tabsStayInside(page, '.first-run-card', 4);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+N');
    assert.equal(await selectedName(page), 'Office', 'keys do not reach the page behind the card');
    await page.keyboard.press('Escape');
    assert.deepEqual(await host.messages(), [{ action: 'close' }]);
    assert.equal(await page.locator('.first-run-card').count(), 1);
    // Pressed by keyboard, "Show me" keeps the focus while it runs.
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('.demo-button').textContent(), 'Watch your windows…');
    assert.equal(await focusedKey(page), 'show-me');
  });
  await withPage({ ...officeState(), demoDone: false, current: [] }, async (host, page) => {
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('first-run-card')), true);
    await page.keyboard.press('Tab');
    assert.ok(await focusedInside(page, '.first-run-card'));
  });
});

test('the tour keeps Tab in its card; ending it gives the focus back to Settings', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    await page.getByRole('button', { name: 'Show me' }).click();
    await page.waitForFunction(() => document.activeElement?.textContent === 'Next');
    assert.equal(await tabsStayInside(page, '.tour-card', 6), 2);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.tour-card').count(), 0);
    assert.equal(await focusedKey(page), 'open-settings');
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }]);
  });
});

// Presses `key` `times` times on the focused tile as one held key (repeats, then one release).
async function hold(page, key, times) {
  for (let i = 0; i < times; i++) await page.keyboard.down(key);
  await page.keyboard.up(key);
}

test('a tile moved and resized with the keyboard sends one "moveWindow" with the snapped, clamped place', async () => {
  const cases = [
    // Left past the screen's edge: caught on the edge, kept on the screen.
    { keys: [['ArrowLeft', 30]], unit: { x: 0, y: 0.1, w: 0.3, h: 0.3 }, screen: SCREEN_A },
    // Right all the way: over the gap onto the other screen, then kept inside it.
    { keys: [['ArrowRight', 120]], unit: { x: 0.7, y: 0.1, w: 0.3, h: 0.3 }, screen: SCREEN_B },
    // Up and left: the top left corner.
    { keys: [['ArrowUp', 20], ['ArrowLeft', 20]], unit: { x: 0, y: 0, w: 0.3, h: 0.3 }, screen: SCREEN_A, messages: 2 },
    // Shift: the corner grows to the screen's right and bottom edges and no further.
    { keys: [['Shift+ArrowRight', 80], ['Shift+ArrowDown', 80]], unit: { x: 0.1, y: 0.1, w: 0.9, h: 0.9 }, screen: SCREEN_A, messages: 2 },
  ];
  for (const c of cases) {
    await withPage(deskState(), async (host, page) => {
      const tile = page.locator('.stage .tile[data-position="1"]');
      await tile.focus();
      for (const [key, times] of c.keys) {
        const [shift, arrow] = key.startsWith('Shift+') ? [true, key.slice(6)] : [false, key];
        if (shift) await page.keyboard.down('Shift');
        await hold(page, arrow, times);
        if (shift) await page.keyboard.up('Shift');
      }
      const moves = await host.actions('moveWindow');
      assert.equal(moves.length, c.messages ?? 1, JSON.stringify(c.keys));
      assert.deepEqual(moves.at(-1), { action: 'moveWindow', name: 'Desk', index: 1, screen: c.screen.uuid, unit: c.unit }, JSON.stringify(c.keys));
      assert.equal(await focusedKey(page), 'tile:1', 'the tile keeps the focus after the move');
    });
  }
});

test('each key press moves the tile a visible step; a pause without release also ends the move', async () => {
  await withPage(deskState(), async (host, page) => {
    const tile = page.locator('.stage .tile[data-position="1"]');
    await tile.focus();
    const lefts = [];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.down('ArrowRight');
      lefts.push(await tile.evaluate(n => parseFloat(n.style.left)));
    }
    for (let i = 1; i < lefts.length; i++) assert.ok(lefts[i] > lefts[i - 1], `press ${i + 1} moved it: ${lefts.join(', ')}`);
    assert.deepEqual(await host.actions('moveWindow'), [], 'nothing is sent while the key is down');
    await page.waitForFunction(() => window.__ipcSent.length > 0, null, { timeout: 3000 });
    await page.keyboard.up('ArrowRight');
    const moves = await host.actions('moveWindow');
    assert.equal(moves.length, 1);
    assert.ok(moves[0].unit.x > 0.1);
    // An arrow with Ctrl is not a move.
    await page.keyboard.press('Control+ArrowRight');
    assert.equal((await host.actions('moveWindow')).length, 1);
  });
});

// Tabs through the page until a stop comes round again; for each stop whether it can be seen
// (not faded out, hidden or empty) and whether it is marked (an outline, or a ring it has only
// while focused).
async function tabStops(page) {
  const stops = [];
  let outside = 0; // Tab past the last stop leaves the page once, then comes back at the top
  for (let i = 0; i < 80; i++) {
    await page.keyboard.press('Tab');
    const stop = await page.evaluate(() => {
      const n = document.activeElement;
      if (!n || n === document.body) return null;
      let opacity = 1;
      for (let e = n; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
      const style = getComputedStyle(n);
      const r = n.getBoundingClientRect();
      const focused = { outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0, shadow: style.boxShadow };
      n.blur();
      const ring = getComputedStyle(n).boxShadow !== focused.shadow;
      n.focus();
      return {
        key: n.dataset.focus ?? n.getAttribute('aria-label') ?? n.textContent,
        seen: opacity > 0.5 && style.visibility === 'visible' && r.width > 0 && r.height > 0,
        marked: focused.outline || ring,
      };
    });
    if (!stop && ++outside < 2) continue;
    if (!stop || stops.some(s => s.key === stop.key)) break;
    stops.push(stop);
  }
  return stops;
}

test('every Tab stop is visible and marked while it has the focus', async () => {
  const cases = [
    ['layout', ['row:Office', 'more', 'apply', 'auto-apply', 'tile:1', 'remove:1', 'launch:C:\\Users\\ana\\AppData\\Local\\Microsoft\\Teams\\current\\Teams.exe#1']],
    ['layout-menu', ['menu:replace', 'menu:rename', 'menu:delete']],
    ['layout-try-it', ['tip-got-it']],
    ['new-layout', ['layout-name', 'new-layout']],
    ['update-available', ['update-whats-new', 'update-action']],
    ['settings', ['Start at login', 'Show me', 'Done']],
    ['whats-new', ['Changes by version', 'Done']],
  ];
  for (const [state, expected] of cases) {
    const host = await openInState(openPage, browser, state, { reducedMotion: 'reduce' });
    const stops = await tabStops(host.page);
    await host.close();
    const keys = stops.map(s => s.key);
    for (const key of expected) assert.ok(keys.includes(key), `${state}: ${key} is a Tab stop: ${keys.join(' | ')}`);
    assert.deepEqual(stops.filter(s => !s.seen || !s.marked), [], state);
  }
});

test('each remove mark and "Open if closed" switch has a name of its own, naming its window or app', async () => {
  await withPage(officeState(), async (host, page) => {
    const removes = await page.locator('.tile-remove').evaluateAll(n => n.map(b => [b.getAttribute('aria-label'), b.title]));
    assert.equal(removes.length, 7);
    assert.equal(new Set(removes.map(r => r[0])).size, 7, JSON.stringify(removes));
    assert.ok(removes.every(([name, tip]) => /^Remove .+ from the layout$/.test(name) && tip === 'Remove this window from the layout'));
    for (const name of ['Remove Visual Studio Code — main.js - brimlet from the layout', 'Remove Visual Studio Code — stage.css - brimlet from the layout',
      'Remove Microsoft Edge from the layout', 'Remove Spotify — Spotify Premium from the layout']) {
      assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, name);
    }
    const switches = await page.locator('.app-card .switch').evaluateAll(n => n.map(b => b.getAttribute('aria-label')));
    // An app with several windows has a switch on each card: they say which card, as the cards do.
    assert.deepEqual(switches, ['Microsoft Outlook', 'Microsoft Edge', 'Visual Studio Code, 1 of 2', 'Visual Studio Code, 2 of 2',
      'Windows Terminal', 'Microsoft Teams', 'Spotify'].map(app => `Open if closed: ${app}`));
    assert.equal(await page.getByRole('switch', { name: 'Open if closed: Spotify' }).getAttribute('aria-checked'), 'false');
    assert.equal(await page.locator('.app-card .launch span').first().textContent(), 'Open if closed');
  });
});
