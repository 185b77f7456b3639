// What opens over the main page: the dialog frame, settings, what's new and the update dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, withPage as withMainPage } from './support/page_harness.mjs';
import { officeState } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const withPage = (state, run, options) => withMainPage(browser, state, run, options);

const openCards = page => page.locator('.dialog-backdrop:not(.closing) .dialog-card');

test('dotted versions compare number by number', async () => {
  const host = await openPage(browser);
  for (const [a, b, newer] of [['1.10', '1.9', true], ['1.9', '1.10', false], ['1.4', '1.4.0', false], ['1.4.0', '1.4', false],
    ['1.4.1', '1.4', true], ['2', '1.99.99', true], ['1.4', '1.4', false], ['1.3.14', '1.4', false]]) {
    assert.equal(await host.callModule('main/versions.js', 'isNewer', a, b), newer, `${a} newer than ${b}`);
  }
  await host.close();
});

test('what’s new stores 1.4 as seen, lists every version, and the dot goes after "Done"', async () => {
  await withPage(officeState(), async (host, page) => {
    const dot = page.locator('#open-whats-new .new-dot');
    assert.equal(await dot.count(), 1);
    assert.equal(await page.locator('#open-whats-new').getAttribute('title'), 'Version 1.4');
    await page.locator('#open-whats-new').click();
    assert.equal(await page.evaluate(() => localStorage.getItem('brimlet-seen-changes')), '1.4');
    const card = openCards(page);
    const versions = await card.locator('.version-name').allTextContents();
    assert.deepEqual(versions, ['1.4', '1.3.14', '1.3.11', '1.3.9', '1.3.8', '1.3.7', '1.3.6', '1.3.5', '1.3.2', '1.3.1', '1.1', '1.0'].map(v => `Version ${v}`));
    assert.deepEqual(await card.locator('.version .badge').allTextContents(), ['You have this']);
    assert.equal(await card.locator('.version').first().locator('.badge').count(), 1);
    assert.equal(await card.locator('li').count(), 19);
    assert.equal(await card.getByText('Apps from the Microsoft Store, like WhatsApp, show their real icon.').count(), 1);
    assert.equal(await dot.count(), 1, 'the dot stays while the dialog is open');
    await card.getByRole('button', { name: 'Done' }).click();
    assert.equal(await dot.count(), 0);
  });
  await withPage(officeState(), async (host, page) => {
    assert.equal(await page.locator('#open-whats-new .new-dot').count(), 0, 'seen already');
  }, { storage: { 'brimlet-seen-changes': '1.4' } });
});

function updateState(update) {
  const state = officeState();
  state.update = { ...state.update, status: 'available', version: '1.5', notes: null, changes: null, ...update };
  return state;
}

test('the update dialog lists newer versions’ items for this system, else the notes, else nothing', async () => {
  const older = [{ version: '1.4', date: 'Dec 13, 2026', items: [{ text: 'Old' }] }, { version: '1.3', date: 'x', items: [{ text: 'Older' }] }];
  const cases = [
    { update: { changes: older, notes: 'Faster start-up.\nFixes.' }, versions: [], notes: 'Faster start-up.\nFixes.' },
    { update: { changes: older, notes: null }, versions: [], notes: null },
    { update: { changes: 'not a list', notes: '  ' }, versions: [], notes: null },
    {
      update: {
        notes: 'Not shown',
        changes: [
          { version: '1.5', date: 'Jan 5, 2027', items: [{ text: 'For everyone' }, { text: 'Mac only', only: 'mac' }, { text: 'Windows only', only: 'windows' }] },
          { version: '1.4.1', date: 'Dec 20, 2026', items: [{ text: 'Mac fix', only: 'mac' }] },
          { version: '1.4.0', date: 'Dec 13, 2026', items: [{ text: 'Same as current' }] },
          null, { version: '1.4.2', items: 'bad' },
        ],
      },
      versions: ['Version 1.5'], items: ['For everyone', 'Windows only'], notes: null,
    },
  ];
  for (const c of cases) {
    await withPage(updateState(c.update), async (host, page) => {
      await host.receive({ type: 'show', pane: 'update' });
      const card = openCards(page);
      assert.equal(await card.locator('.dialog-title').textContent(), 'Version 1.5 is available');
      assert.equal(await card.locator('.dialog-line').textContent(), 'You have 1.4.');
      assert.deepEqual(await card.locator('.version-name').allTextContents(), c.versions, JSON.stringify(c.update));
      if (c.items) assert.deepEqual(await card.locator('li').allTextContents(), c.items);
      const notes = card.locator('.update-notes');
      assert.equal(await notes.count(), c.notes ? 1 : 0);
      if (c.notes) assert.equal(await notes.textContent(), c.notes);
    });
  }
});

test('the update dialog’s button gets the update or restarts, and "Not now" only closes', async () => {
  for (const [status, title, label, action] of [
    ['available', 'Version 1.5 is available', 'Update', 'downloadUpdate'],
    ['ready', 'Version 1.5 is ready', 'Restart to update', 'installUpdate'],
  ]) {
    await withPage(updateState({ status }), async (host, page) => {
      await page.locator('.update-notice .link').click();
      const card = openCards(page);
      assert.equal(await card.locator('.dialog-title').textContent(), title);
      await card.getByRole('button', { name: 'Not now' }).click();
      assert.equal(await openCards(page).count(), 0);
      assert.deepEqual(await host.messages(), []);
      await host.receive({ type: 'show', pane: 'update' });
      await openCards(page).getByRole('button', { name: label }).click();
      assert.deepEqual(await host.messages(), [{ action }]);
      assert.equal(await openCards(page).count(), 0);
    });
  }
  await withPage(updateState({ status: 'idle' }), async (host, page) => {
    await host.receive({ type: 'show', pane: 'update' });
    assert.equal(await page.locator('.dialog-card').count(), 0, 'nothing on offer, no dialog');
  });
});

test('a dialog closes by backdrop or Escape, leaves 220 ms later, and one replaces another', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    await page.mouse.click(10, 10);
    assert.equal(await openCards(page).count(), 0);
    assert.equal(await page.locator('.dialog-backdrop.closing').count(), 1, 'still there while it fades');
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.dialog-backdrop').count(), 0);

    await page.locator('#open-settings').click();
    await openCards(page).click({ position: { x: 200, y: 10 } });
    assert.equal(await openCards(page).count(), 1, 'a click on the card itself keeps it');
    await page.keyboard.press('Escape');
    assert.equal(await openCards(page).count(), 0);
    assert.deepEqual(await host.messages(), [], 'Escape closed the dialog, not the window');

    await page.locator('#open-settings').click();
    await page.locator('#open-whats-new').evaluate(b => b.click());
    assert.deepEqual(await openCards(page).evaluateAll(n => n.map(c => c.getAttribute('aria-label'))), ['What’s new']);
  });
});

test('a state document does not close an open dialog; it confirms the settings switches', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    const card = openCards(page);
    const login = card.getByRole('switch', { name: 'Start at login' });
    const updates = card.getByRole('switch', { name: 'Install updates automatically' });
    assert.equal(await login.getAttribute('aria-checked'), 'true');
    await login.click();
    assert.equal(await login.getAttribute('aria-checked'), 'false', 'flips at once');
    await updates.click();
    assert.deepEqual(await host.messages(), [{ action: 'toggleLogin' }, { action: 'toggleAutoUpdate' }]);
    const state = officeState();
    state.launchAtLogin = true; // the program could not change it
    state.update.automatic = false;
    await host.pushState(state);
    assert.equal(await openCards(page).count(), 1);
    assert.equal(await login.getAttribute('aria-checked'), 'true');
    assert.equal(await updates.getAttribute('aria-checked'), 'false');
    assert.deepEqual(await card.locator('.settings-row').allTextContents(), [
      'Start at login', 'Install updates automaticallyWhile this window is closed', 'Show or hide this windowCtrl+Alt+Shift+M',
      'Quick tourShow me', 'Version 1.4Check for updates']);
    await card.getByRole('button', { name: 'Check for updates' }).click();
    assert.equal(await openCards(page).count(), 0);
    assert.deepEqual((await host.messages()).slice(2), [{ action: 'checkUpdate' }]);
  });
});
