// Screenshots of what opens over the main page, in light and dark, kept in
// build/page-screenshots/ to be looked at.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';
import { officeState } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const viewport = { width: 1180, height: 820 };
const calm = page => page.waitForTimeout(450); // fades, rises and glides are over by then

function offerState() {
  const state = officeState();
  state.update = {
    ...state.update, status: 'available', version: '1.5', notes: 'Fixes and small improvements.',
    changes: [
      { version: '1.5', date: 'Jan 8, 2027', items: [
        { text: 'Layouts remember which virtual desktop each window was on.' },
        { text: 'A new shortcut puts back only the window under the pointer.', only: 'windows' },
        { text: 'Menu bar icon follows the accent colour.', only: 'mac' },
      ] },
      { version: '1.4', date: 'Dec 13, 2026', items: [{ text: 'Already installed.' }] },
    ],
  };
  return state;
}

for (const scheme of ['light', 'dark']) {
  test(`dialog, first-run and tour screenshots, ${scheme}`, async () => {
    const host = await openPage(browser, { colorScheme: scheme, viewport });
    const { page } = host;
    await host.pushState(offerState());
    await calm(page);

    await page.locator('#open-settings').click();
    await calm(page);
    await host.screenshot(`dialog-${scheme}-settings`);
    await page.keyboard.press('Escape');

    await page.locator('#open-whats-new').click();
    await calm(page);
    await host.screenshot(`dialog-${scheme}-whats-new`);
    await page.keyboard.press('Escape');

    await host.receive({ type: 'show', pane: 'update' });
    await calm(page);
    assert.deepEqual(await page.locator('.dialog-backdrop:not(.closing) li').allTextContents(),
      ['Layouts remember which virtual desktop each window was on.', 'A new shortcut puts back only the window under the pointer.']);
    await host.screenshot(`dialog-${scheme}-update`);
    await page.keyboard.press('Escape');

    await page.locator('#open-settings').click();
    await page.getByRole('button', { name: 'Show me' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await calm(page);
    await host.screenshot(`tour-${scheme}-step-3`);
    await page.keyboard.press('Escape');

    await host.pushState({ ...officeState(), demoDone: false });
    await page.waitForTimeout(1800); // into the loop: the windows are gathering
    await host.screenshot(`first-run-${scheme}-windows`);
    await host.pushState({ ...officeState(), demoDone: false, current: [] });
    await calm(page);
    await host.screenshot(`first-run-${scheme}-no-windows`);
    await host.close();
  });
}
