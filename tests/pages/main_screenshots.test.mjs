// Screenshots of the main page in light and dark, kept in build/page-screenshots/ to be looked
// at. Each also checks that the scheme's tokens took effect and the whole picture was drawn.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';
import { officeState, freshState } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const paneColour = { light: 'rgb(255, 255, 255)', dark: 'rgb(30, 30, 32)' };
// Screenshots wait until what fades in or out has finished (0.32 s) and menus have popped in.
async function settled(page) {
  await page.waitForFunction(() => !document.querySelector('.entering, .leaving'));
  await page.waitForTimeout(400);
}

for (const scheme of ['light', 'dark']) {
  test(`main page screenshots, ${scheme}`, async () => {
    const host = await openPage(browser, { colorScheme: scheme, viewport: { width: 1180, height: 820 }, storage: { 'brimlet-seen-changes': '1.3.14' } });
    const { page } = host;
    await host.pushState(officeState());
    await settled(page);
    assert.equal(await page.locator('#pane').evaluate(n => getComputedStyle(n).backgroundColor), paneColour[scheme]);
    assert.equal(await page.locator('.layout-row').count(), 3);
    assert.equal(await page.locator('.stage .tile').count(), 7);
    assert.equal(await page.locator('.thumb .thumb-tile').count(), 11);
    await host.screenshot(`main-${scheme}-layout`);

    await page.locator('.more').click();
    await settled(page);
    await host.screenshot(`main-${scheme}-menu`);
    await page.getByText('Delete Layout…').click();
    await settled(page);
    await host.screenshot(`main-${scheme}-delete`);
    await page.keyboard.press('Escape');

    await page.locator('.layout-row', { hasText: 'Home desk' }).click();
    await settled(page);
    await page.locator('.tile').first().hover();
    await host.screenshot(`main-${scheme}-other-screens`);

    await host.receive({ type: 'notify', text: 'Office arranged\n7 windows · 3 screens', kind: 'applied', silent: false });
    await page.keyboard.press('Control+N');
    await settled(page);
    await host.screenshot(`main-${scheme}-new-layout`);
    await host.close();

    const fresh = await openPage(browser, { colorScheme: scheme, viewport: { width: 1180, height: 820 } });
    await fresh.pushState(freshState());
    await settled(fresh.page);
    assert.equal(await fresh.page.locator('#head .title').textContent(), 'Park your first layout');
    await fresh.screenshot(`main-${scheme}-first-layout`);
    await fresh.close();
  });
}
