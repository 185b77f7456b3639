// The main page against a scripted host: what it draws from state documents and what it sends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, withPage as withMainPage } from './support/page_harness.mjs';
import { officeState, freshState, EXE } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const withPage = (state, run, options) => withMainPage(browser, state, run, options);

const selectedName = page => page.locator('.layout-row.selected .row-name').textContent();
const title = page => page.locator('#head .title').textContent();

test('nothing is drawn before the first state document, then the sidebar groups by screens', async () => {
  await withPage(null, async (host, page) => {
    assert.equal(await page.locator('#sidebar').innerHTML(), '');
    await page.keyboard.press('Control+N');
    await host.pushState(officeState());
    const groups = await page.locator('.group').evaluateAll(nodes => nodes.map(n => ({
      label: n.querySelector('.group-label').textContent,
      rows: [...n.querySelectorAll('.row-name')].map(r => r.textContent),
      tooltip: n.title,
    })));
    assert.deepEqual(groups, [
      { label: 'Laptop + 2 × DELL U2720Q', rows: ['Focus', 'Office'], tooltip: 'Connected now:\nBuilt-in Display\nDELL U2720Q (1)\nDELL U2720Q (2)' },
      { label: 'Laptop + LG HDR 4K', rows: ['Home desk'], tooltip: 'Not connected right now:\nBuilt-in Display\nLG HDR 4K' },
    ]);
    // The last applied layout is selected first.
    assert.equal(await selectedName(page), 'Office');
    assert.equal(await page.locator('.layout-row.selected .row-meta').textContent(), '7 windowsAutoActive');
  });
});

test('with no layouts the page opens on "Park your first layout"', async () => {
  await withPage(freshState(), async (host, page) => {
    assert.equal(await title(page), 'Park your first layout');
    assert.equal(await page.locator('.save-row').textContent(), 'Save a layout for these screens');
    assert.equal(await page.locator('.new-layout').getAttribute('aria-pressed'), 'true');
    assert.equal(await page.locator('#head .subline').textContent(), '7 windows on Laptop + 2 × DELL U2720Q');
    await page.locator('#save-button').click();
    assert.deepEqual(await host.messages(), [{ action: 'save', name: 'Office' }]);
  });
});

test('after a delete the selection moves to the last applied, a matching, the first layout, or the new pane', async () => {
  const only = state => ({ ...state, layouts: state.layouts.filter(l => l.name === 'Focus') });
  const cases = [
    { state: officeState(), remove: 'Office', expected: 'Focus' }, // the last applied goes: first matching
    { state: { ...officeState(), lastApplied: 'Home desk' }, remove: 'Focus', expected: 'Home desk' },
    { state: { ...officeState(), lastApplied: null, layouts: officeState().layouts.filter(l => l.name !== 'Office') }, remove: 'Focus', expected: 'Home desk' },
    { state: only(officeState()), remove: 'Focus', expected: null },
  ];
  for (const c of cases) {
    await withPage(c.state, async (host, page) => {
      await page.locator('.layout-row', { hasText: c.remove }).click();
      await page.locator('.more').click();
      await page.getByText('Delete Layout…').click();
      assert.equal(await page.locator('.confirm-title').textContent(), `Delete “${c.remove}”?`);
      await page.getByRole('button', { name: 'Delete', exact: true }).click();
      assert.deepEqual(await host.actions('delete'), [{ action: 'delete', name: c.remove }]);
      const next = { ...c.state, layouts: c.state.layouts.filter(l => l.name !== c.remove) };
      await host.pushState(next);
      if (c.expected) assert.equal(await selectedName(page), c.expected, `deleting ${c.remove}`);
      else assert.equal(await title(page), 'Park your first layout');
      assert.equal(await page.locator('.menu').count(), 0);
    });
  }
});

test('a typed name survives a new state document; untouched, the field follows the suggestion', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.keyboard.press('Control+N');
    const field = page.locator('#layout-name');
    assert.equal(await field.inputValue(), 'Office');
    await host.pushState({ ...officeState(), suggestedName: 'Desk' });
    assert.equal(await field.inputValue(), 'Desk');
    await field.fill('Evening');
    await field.press('End');
    await host.pushState({ ...officeState(), suggestedName: 'Something else' });
    assert.equal(await field.inputValue(), 'Evening');
    // The redraw kept the typing going in the same field.
    await page.keyboard.type(' 2');
    assert.equal(await field.inputValue(), 'Evening 2');
    await field.fill('  Focus ');
    assert.equal(await page.locator('.name-note').textContent(), 'A layout with this name exists — saving replaces it.');
    await field.press('Enter');
    assert.deepEqual(await host.messages(), [{ action: 'save', name: 'Focus' }]);
  });
});

test('Escape in the name field does not close the window; outside a field it does', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.keyboard.press('Control+N');
    await page.locator('#layout-name').press('Escape');
    assert.deepEqual(await host.messages(), []);
    await page.locator('#head').click();
    await page.keyboard.press('Escape');
    assert.deepEqual(await host.messages(), [{ action: 'close' }]);
  });
});

test('renaming sends the trimmed new name; the same name or only spaces sends nothing', async () => {
  for (const [typed, expected] of [['  Office 2 ', [{ action: 'rename', name: 'Office', newName: 'Office 2' }]], ['Office', []], ['   ', []]]) {
    await withPage(officeState(), async (host, page) => {
      await page.locator('#head .title').dblclick();
      const field = page.locator('.rename-field');
      assert.equal(await field.evaluate(f => f.selectionEnd - f.selectionStart), 'Office'.length);
      await field.fill(typed);
      await field.press('Enter');
      assert.deepEqual(await host.messages(), expected, JSON.stringify(typed));
      assert.equal(await page.locator('.rename-field').count(), 0);
    });
  }
  await withPage(officeState(), async (host, page) => {
    await page.locator('#head .title').dblclick();
    await page.locator('.rename-field').fill('Changed');
    await page.keyboard.press('Escape');
    assert.deepEqual(await host.messages(), [], 'Escape cancels the rename and does not close the window');
    assert.equal(await title(page), 'Office');
  });
});

test('Apply shows "Arranging…" until an "applied" notice, which also shows the in-page toast', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#head').click();
    await page.keyboard.press('Enter');
    assert.deepEqual(await host.messages(), [{ action: 'apply', name: 'Office' }]);
    const apply = page.locator('#apply-button');
    assert.equal(await apply.textContent(), 'Arranging…');
    assert.equal(await apply.isDisabled(), true);
    await host.receive({ type: 'notify', text: 'Office arranged\n7 windows\n2 screens', kind: 'applied', silent: false });
    assert.equal(await apply.textContent(), 'Apply Layout↩');
    assert.equal(await page.locator('.page-toast .toast-title').textContent(), 'Office arranged');
    assert.equal(await page.locator('.page-toast .toast-sub').textContent(), '7 windows · 2 screens');
    assert.equal(await page.getByRole('status').locator('.toast-title').textContent(), 'Office arranged', 'read out by screen readers');
    await host.receive({ type: 'notify', text: 'Quiet', kind: 'info', silent: true });
    assert.equal(await page.locator('.page-toast .toast-title').textContent(), 'Office arranged');
  });
});

test('the arrow keys walk the sidebar order and Ctrl+N opens the new-layout pane even in a field', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#head').click();
    for (const [key, expected] of [['ArrowUp', 'Focus'], ['ArrowUp', 'Focus'], ['ArrowDown', 'Office'], ['ArrowDown', 'Home desk'], ['ArrowDown', 'Home desk']]) {
      await page.keyboard.press(key);
      assert.equal(await selectedName(page), expected, key);
    }
    await page.locator('#head .title').dblclick();
    await page.keyboard.press('Control+N');
    assert.equal(await title(page), 'New Layout');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'layout-name');
    await host.receive({ type: 'show', pane: 'new' });
    assert.equal(await title(page), 'New Layout');
  });
});

test('the layout pane tells how it applies and where its screens are', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('.layout-row', { hasText: 'Home desk' }).click();
    assert.equal(await page.locator('.auto-line').textContent(), 'Whenever Laptop + LG HDR 4K are connected, and when your PC wakes.');
    assert.equal(await page.locator('.banner.info').textContent(), 'Saved for Laptop + LG HDR 4K. Windows for screens that aren’t connected go to your main screen.');
    await page.locator('.auto-row .switch').click();
    assert.deepEqual(await host.messages(), [{ action: 'toggleAuto', name: 'Home desk' }]);
    const single = officeState();
    single.layouts[1].screens = single.layouts[1].screens.slice(1);
    single.layouts[1].autoApply = false;
    await host.pushState(single);
    assert.equal(await page.locator('.auto-line').textContent(), 'Off. Applies only when you click Apply Layout.');
    single.layouts[1].autoApply = true;
    await host.pushState(single);
    assert.equal(await page.locator('.auto-line').textContent(), 'Whenever only LG HDR 4K is connected, and when your PC wakes.');
  });
});

test('the try-it tip shows for a single matching layout until "Got it"', async () => {
  const one = officeState();
  one.layouts = one.layouts.filter(l => l.name === 'Office');
  await withPage(one, async (host, page) => {
    assert.equal(await page.locator('.banner.tip span').textContent(), 'Try it: unplug a screen, then plug it back in. Your windows come right back.');
    one.layouts[0].autoApply = false;
    await host.pushState(one);
    assert.equal(await page.locator('.banner.tip span').textContent(), 'Try it: move a few windows around, then press Ctrl+Alt+Shift+L. They all go right back.');
    await page.locator('.banner.tip .link').click();
    assert.equal(await page.locator('.banner.tip').count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('brimlet-try-it-done')), '1');
  });
});

test('apps cards: an app’s windows sit together, browsers show no title, and the launch switch', async () => {
  await withPage(officeState(), async (host, page) => {
    const cards = await page.locator('.app-card').evaluateAll(nodes => nodes.map(n => [
      n.querySelector('.card-count')?.textContent ?? '', n.querySelector('.card-app').textContent,
      n.querySelector('.card-title').textContent, n.title, !!n.closest('.app-frame')]));
    assert.deepEqual(cards.slice(0, 4), [
      ['', 'Microsoft Outlook', 'Inbox - ana@northwind.example - Outlook', 'Inbox - ana@northwind.example - Outlook', false],
      ['', 'Microsoft Edge', 'Window', '', false],
      ['1 of 2', 'Visual Studio Code', 'main.js - brimlet', 'main.js - brimlet - Visual Studio Code', true],
      ['2 of 2', 'Visual Studio Code', 'stage.css - brimlet', 'stage.css - brimlet - Visual Studio Code', true],
    ]);
    const spotify = page.locator('.app-card', { hasText: 'Spotify' });
    assert.equal(await spotify.locator('.launch').getAttribute('title'), 'Spotify is only moved if it’s already open.');
    const opacity = locator => locator.evaluate(n => getComputedStyle(n).opacity);
    assert.equal(await opacity(spotify.locator('.launch')), '1', 'an off switch always shows');
    const outlook = page.locator('.app-card', { hasText: 'Outlook' });
    assert.equal(await opacity(outlook.locator('.launch')), '0');
    await outlook.hover();
    assert.equal(await opacity(outlook.locator('.launch')), '1', 'an on switch shows under the pointer');
    await page.mouse.move(0, 0);
    await spotify.locator('.switch').click();
    assert.deepEqual(await host.messages(), [{ action: 'toggleLaunch', name: 'Office', bundleID: 'C:\\Users\\ana\\AppData\\Roaming\\Spotify\\Spotify.exe' }]);
    // A card click focuses its window: card and tile stay lit together.
    await page.locator('.app-card', { hasText: 'Outlook' }).click();
    assert.deepEqual(await page.locator('.lit').evaluateAll(n => n.map(e => e.className.split(' ')[0])), ['tile', 'app-card']);
  });
});

// Where each card's parts are, and whether the switch row and the title can be seen.
const cardBoxes = page => page.locator('.app-card').evaluateAll(cards => cards.map(card => {
  const box = node => { const r = node.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; };
  const launch = card.querySelector('.launch');
  return {
    app: card.querySelector('.card-app').textContent, off: launch.classList.contains('off'),
    card: box(card), name: box(card.querySelector('.card-app')), title: box(card.querySelector('.card-title')),
    launch: box(launch), shown: getComputedStyle(launch).opacity === '1',
    titleShown: getComputedStyle(card.querySelector('.card-title')).opacity === '1',
  };
}));
const overlap = (a, b) => a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;

test('app cards: a hidden "Open if closed" row takes no room, and showing it moves nothing', async () => {
  await withPage(officeState(), async (host, page) => {
    const resting = await cardBoxes(page);
    // With every hidden row taken out of the page, no card may get shorter: a hidden row keeps
    // no empty band.
    const heights = await page.evaluate(() => {
      for (const row of document.querySelectorAll('.launch:not(.off)')) row.style.display = 'none';
      const h = [...document.querySelectorAll('.app-card')].map(n => n.getBoundingClientRect().height);
      for (const row of document.querySelectorAll('.launch')) row.style.display = '';
      return h;
    });
    assert.deepEqual(resting.map(c => c.card.bottom - c.card.top), heights);
    assert.deepEqual(resting.map(c => [c.app, c.shown, c.titleShown]), [
      ['Microsoft Outlook', false, true], ['Microsoft Edge', false, true], ['Visual Studio Code', false, true],
      ['Visual Studio Code', false, true], ['Windows Terminal', false, true], ['Microsoft Teams', false, true], ['Spotify', true, true]]);
    // An off switch keeps its own line below the title, inside its card.
    const off = resting.find(c => c.off);
    assert.ok(off.launch.top >= off.title.bottom && off.launch.bottom <= off.card.bottom, JSON.stringify(off));

    const ways = [
      ['the pointer', n => page.locator('.app-card').nth(n).hover()],
      ['the keyboard focus', n => page.locator('.app-card').nth(n).locator('.switch').focus()],
    ];
    for (const [way, bring] of ways) {
      for (const n of [0, 1, 2, 3, 4, 5]) {
        await bring(n);
        const now = await cardBoxes(page);
        const card = now[n];
        const what = `${card.app} (${n}) under ${way}`;
        assert.deepEqual(now.map(c => c.card), resting.map(c => c.card), `no card moves or grows: ${what}`);
        assert.ok(card.shown, `the switch shows: ${what}`);
        assert.ok(card.launch.top >= card.card.top && card.launch.bottom <= card.card.bottom, `the switch lies inside its card: ${what}`);
        assert.ok(!overlap(card.launch, card.name), `the app name stays readable: ${what}`);
        assert.ok(!card.titleShown || !overlap(card.launch, card.title), `the switch is not drawn over a shown title: ${what}`);
        assert.deepEqual(now.filter((c, i) => i !== n && !c.off).map(c => c.shown), [false, false, false, false, false], `only this card's switch shows: ${what}`);
        assert.ok(now[6].titleShown, 'the off card keeps its title');
        await page.mouse.move(0, 0);
        await page.evaluate(() => document.activeElement?.blur());
      }
    }
    // Shown, the switch is what a click at its place reaches.
    const outlook = page.locator('.app-card', { hasText: 'Outlook' });
    await outlook.hover();
    await outlook.locator('.switch').click();
    assert.deepEqual(await host.messages(), [{ action: 'toggleLaunch', name: 'Office', bundleID: EXE.outlook }]);
  });
});

test('text from the state document is shown as text, never run as HTML', async () => {
  const state = officeState();
  const hostile = '<img src=x onerror="window.__ran=1">';
  state.layouts[2].name = hostile;
  state.lastApplied = hostile;
  state.layouts[2].windows[0].app = hostile;
  state.layouts[2].windows[0].title = '<b>bold</b>';
  await withPage(state, async (host, page) => {
    assert.equal(await title(page), hostile);
    assert.equal(await page.locator('.card-app').first().textContent(), hostile);
    assert.equal(await page.locator('#head img, .app-card b, .row-name img').count(), 0);
    assert.equal(await page.evaluate(() => window.__ran), undefined);
  });
});

test('the update notice offers the downloaded or available version', async () => {
  const cases = [
    ['available', 'Version 1.5 is availableWhat’s newUpdate', 'downloadUpdate'],
    ['ready', 'Version 1.5 is readyWhat’s newRestart', 'installUpdate'],
    ['downloading', 'Downloading version 1.5…', null],
    ['idle', null, null],
  ];
  for (const [status, text, action] of cases) {
    const state = officeState();
    state.update = { ...state.update, status, version: '1.5' };
    await withPage(state, async (host, page) => {
      const notice = page.locator('.update-notice');
      if (!text) return assert.equal(await notice.count(), 0);
      assert.equal(await notice.textContent(), text);
      if (action) {
        await notice.locator('.button').click();
        assert.deepEqual(await host.messages(), [{ action }]);
      }
    });
  }
});
