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

// The apps cards at the pane's end, the pointer on the first card (its switch shown, another
// card's switch off).
async function showApps(page) {
  await page.locator('#pane').evaluate(n => { n.scrollTop = n.scrollHeight; });
  await page.locator('.app-card').first().hover();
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
    await showApps(page);
    await host.screenshot(`main-${scheme}-apps`);
    await page.mouse.move(0, 0);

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

// High contrast, the smallest window and 200 % text: screenshots to look at, and the checks that
// the page still lays out and keeps its marks there.
test('main page screenshots in forced colours, at 900 × 620 and at 200 % text', async () => {
  const open = options => openPage(browser, { reducedMotion: 'reduce', storage: { 'brimlet-seen-changes': '1.4', 'brimlet-try-it-done': '1' }, ...options });

  const forced = await open({ viewport: { width: 1120, height: 760 }, forcedColors: 'active' });
  await forced.pushState(officeState());
  await settled(forced.page);
  const look = await forced.page.evaluate(() => {
    const style = s => getComputedStyle(document.querySelector(s));
    return {
      selected: style('.layout-row.selected').backgroundColor,
      other: style('.layout-row:not(.selected)').backgroundColor,
      switchEdge: style('.auto-row .switch').borderTopStyle,
      screenEdge: style('.stage .screen').borderTopStyle,
      tileEdge: style('.stage .tile').borderTopStyle,
    };
  });
  assert.notEqual(look.selected, look.other, 'the selected row stands out');
  assert.deepEqual([look.switchEdge, look.screenEdge, look.tileEdge], ['solid', 'solid', 'solid']);
  await forced.screenshot('main-forced-colours-layout');
  await showApps(forced.page);
  await forced.screenshot('main-forced-colours-apps');
  await forced.page.mouse.move(0, 0);
  await forced.page.locator('#open-settings').click();
  await settled(forced.page);
  assert.equal(await forced.page.locator('.dialog-card').evaluate(n => getComputedStyle(n).borderTopStyle), 'solid');
  await forced.screenshot('main-forced-colours-settings');
  await forced.close();

  const small = await open({ viewport: { width: 900, height: 620 } });
  await small.pushState(officeState());
  await settled(small.page);
  const stage = await small.page.evaluate(() => {
    const s = document.querySelector('.stage').getBoundingClientRect();
    const screens = [...document.querySelectorAll('.stage .screen')].map(n => n.getBoundingClientRect());
    const used = Math.max(...screens.map(r => r.bottom)) - Math.min(...screens.map(r => r.top));
    const names = [...document.querySelectorAll('.tile-name')].map(n => ({
      text: n.textContent, cut: n.scrollHeight > n.clientHeight + 1 || n.scrollWidth > n.clientWidth + 1 }));
    // The sidebar's group labels wrap between screens, never inside a screen's name.
    const parts = [...document.querySelectorAll('.group-label .name-part')].map(n => ({
      text: n.textContent, lines: Math.round(n.getBoundingClientRect().height / parseFloat(getComputedStyle(n).lineHeight)) }));
    return { share: used / s.height, names, parts };
  });
  assert.deepEqual(stage.parts, [{ text: 'Laptop', lines: 1 }, { text: '2 × DELL U2720Q', lines: 1 }, { text: 'Laptop', lines: 1 }, { text: 'LG HDR 4K', lines: 1 }]);
  assert.ok(stage.share >= 0.45, `the screens use ${stage.share} of the stage's height`);
  assert.ok(stage.names.length > 0 && stage.names.every(n => !n.cut), JSON.stringify(stage.names));
  await small.screenshot('main-900x620-layout');
  await showApps(small.page);
  await small.screenshot('main-900x620-apps');
  await small.close();

  // 200 % text in the default 1120 × 760 window lays the page out in 560 × 380 CSS pixels.
  const large = await open({ viewport: { width: 560, height: 380 }, deviceScaleFactor: 2 });
  await large.pushState(officeState());
  await settled(large.page);
  const head = await large.page.evaluate(() => {
    const r = s => document.querySelector(s).getBoundingClientRect();
    return { title: r('#head .title'), apply: r('#apply-button'), pane: r('#pane'), auto: r('.layout-row.selected .tag.auto'), active: r('.layout-row.selected .tag.active') };
  });
  assert.ok(head.title.height < 40, `the title is on one line: ${JSON.stringify(head.title)}`);
  assert.ok(head.apply.right <= head.pane.right, 'the actions stay inside the pane');
  assert.equal(head.auto.top, head.active.top, 'the row’s tags wrap together');
  await large.screenshot('main-200-percent-text-layout');
  await showApps(large.page);
  await large.screenshot('main-200-percent-text-apps');
  await large.close();
});
