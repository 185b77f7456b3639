// The first-run card with its picture of the user's desktop, and the quick tour.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage, withPage as withMainPage } from './support/page_harness.mjs';
import { officeState, freshState } from './support/states.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const withPage = (state, run, options) => withMainPage(browser, state, run, options);

const firstRun = overrides => ({ ...officeState(), demoDone: false, ...overrides });

test('the first-run card runs the demonstration; a warning re-enables "Show me"; "demoDone" removes it', async () => {
  await withPage(firstRun(), async (host, page) => {
    const card = page.locator('.first-run-card');
    assert.equal(await card.locator('.first-run-title').textContent(), 'Your windows, parked.');
    const button = card.locator('.demo-button');
    assert.equal(await button.textContent(), 'Show me');
    await button.click();
    assert.deepEqual(await host.messages(), [{ action: 'firstRun', name: 'Office' }]);
    assert.equal(await button.isDisabled(), true);
    assert.equal(await button.textContent(), 'Watch your windows…');
    await host.pushState(firstRun());
    assert.equal(await button.isDisabled(), true, 'a state document leaves it running');
    await host.receive({ type: 'notify', text: 'Couldn’t arrange your windows', kind: 'warn', silent: false });
    assert.equal(await button.isDisabled(), false);
    assert.equal(await button.textContent(), 'Show me');
    await host.pushState(firstRun({ demoDone: true }));
    assert.equal(await page.locator('.first-run').count(), 0);
  });
});

test('with no windows the first-run card reads "Open the apps you use" and has no button', async () => {
  await withPage(firstRun({ current: [] }), async (host, page) => {
    assert.equal(await page.locator('.first-run-title').textContent(), 'Open the apps you use');
    assert.equal(await page.locator('.first-run-card button').count(), 0);
    assert.equal(await page.locator('.demo-screen').count(), 3);
  });
});

test('the first-run picture: screens side by side 18 px apart, icons 12 to 34 px, 0.09 s steps of a 4.8 s loop', async () => {
  await withPage(firstRun(), async (host, page) => {
    const picture = await page.evaluate(() => {
      const rect = n => { const r = n.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
      return {
        frame: rect(document.querySelector('.demo-picture')),
        screens: [...document.querySelectorAll('.demo-screen')].map(rect),
        labels: [...document.querySelectorAll('.demo-label')].map(n => n.textContent),
        icons: [...document.querySelectorAll('.demo-icon')].map(n => parseFloat(n.style.width)),
        delays: [...document.querySelectorAll('.demo-window')].map(n => getComputedStyle(n).animationDelay),
        duration: getComputedStyle(document.querySelector('.demo-window')).animationDuration,
      };
    });
    assert.equal(picture.frame.w, 540);
    assert.ok(picture.frame.h <= 230 + 26);
    assert.deepEqual(picture.labels, ['Laptop screen', 'DELL U2720Q', 'DELL U2720Q']);
    for (let i = 1; i < 3; i++) {
      assert.ok(Math.abs(picture.screens[i].x - (picture.screens[i - 1].x + picture.screens[i - 1].w) - 18) < 0.1, `gap ${i}`);
    }
    const span = picture.screens[2].x + picture.screens[2].w - picture.screens[0].x;
    assert.ok(Math.abs(span - 540) < 0.1 || Math.max(...picture.screens.map(s => s.h)) > 229.9, `fills the width or the height: ${JSON.stringify(picture)}`);
    assert.equal(picture.icons.length, 7);
    assert.ok(picture.icons.every(s => s >= 12 && s <= 34), picture.icons.join());
    assert.deepEqual(picture.delays, ['0s', '0.09s', '0.18s', '0.27s', '0.36s', '0.45s', '0.54s']);
    assert.equal(picture.duration, '4.8s');
  });
  await withPage(firstRun(), async (host, page) => {
    assert.equal(await page.locator('.demo-window').first().evaluate(n => getComputedStyle(n).animationName), 'none');
  }, { reducedMotion: 'reduce' });
});

async function tourSteps(host, page) {
  await page.locator('#open-settings').click();
  await page.getByRole('button', { name: 'Show me' }).click();
  const steps = [];
  for (;;) {
    const card = page.locator('.tour-card');
    await page.waitForFunction(() => document.activeElement?.closest('.tour-card'));
    await page.waitForTimeout(400); // the card glides 0.35 s to its place
    const box = await card.boundingBox();
    const view = page.viewportSize();
    steps.push({
      count: await card.locator('.tour-count').textContent(),
      text: await card.locator('.tour-text').textContent(),
      inside: box.x >= 12 - 0.5 && box.x + box.width <= view.width - 12 + 0.5 && box.y >= 0 && box.y + box.height <= view.height,
      buttons: await card.locator('button').allTextContents(),
      focused: await page.evaluate(() => document.activeElement.textContent),
    });
    const last = steps.at(-1).buttons.includes('Got it');
    await page.keyboard.press('Enter'); // the focused Next or Got it
    if (last) break;
  }
  return steps;
}

test('the tour has three steps with no layout selected, four with one, and its card stays inside a small window', async () => {
  const small = { viewport: { width: 720, height: 480 } };
  await withPage(freshState(), async (host, page) => {
    const steps = await tourSteps(host, page);
    assert.deepEqual(steps.map(s => s.count), ['10-second tour · 1 of 3', '10-second tour · 2 of 3', '10-second tour · 3 of 3']);
    assert.equal(steps[2].text, 'Save them as a layout. Whenever these screens connect again, every window goes right back.');
    assert.ok(steps.every(s => s.inside), JSON.stringify(steps));
    assert.deepEqual(steps.map(s => s.buttons), [['Skip', 'Next'], ['Skip', 'Next'], ['Got it']]);
    assert.deepEqual(steps.map(s => s.focused), ['Next', 'Next', 'Got it']);
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }]);
    assert.equal(await page.locator('#tour-layer').innerHTML(), '');
  }, small);
  await withPage(officeState(), async (host, page) => {
    const steps = await tourSteps(host, page);
    assert.deepEqual(steps.map(s => s.text), [
      'These are the screens connected right now.',
      'This is the layout. Drag a window here to fine-tune it.',
      'With this on, it puts your windows back by itself whenever these screens connect.',
      'Or apply it yourself, any time.',
    ]);
    assert.ok(steps.every(s => s.inside), JSON.stringify(steps));
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }], 'Enter on the card did not apply the layout');
  }, small);
});

test('the card goes under the spotlight, else above it, else inside its bottom edge, centred and 12 px in', async () => {
  const host = await openPage(browser);
  const place = (target, card, view) => host.callModule('main/tour_placement.js', 'cardPosition', target, card, view);
  const view = { w: 800, h: 600 };
  const card = { w: 280, h: 120 };
  assert.deepEqual(await place({ x: 100, y: 50, w: 200, h: 40 }, card, view), { left: 60, top: 50 + 40 + 6 + 10 });
  assert.deepEqual(await place({ x: 0, y: 50, w: 100, h: 40 }, card, view), { left: 12, top: 106 });
  assert.deepEqual(await place({ x: 500, y: 450, w: 200, h: 40 }, card, view), { left: 460, top: 450 - 6 - 10 - 120 });
  assert.deepEqual(await place({ x: 700, y: 40, w: 90, h: 500 }, card, view), { left: 800 - 12 - 280, top: 540 - 18 - 120 });
  assert.deepEqual(await place({ x: 200, y: 40, w: 300, h: 900 }, card, view), { left: 210, top: 600 - 18 - 120 });
  await host.close();
});

test('the tour survives a redraw, ends on Escape or Skip, and ends when its target is gone', async () => {
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    await page.getByRole('button', { name: 'Show me' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await host.pushState(officeState());
    assert.equal(await page.locator('.tour-count').textContent(), '10-second tour · 2 of 4');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.tour-card').count(), 0);
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }], 'Escape ended the tour, not the window');
  });
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    await page.getByRole('button', { name: 'Show me' }).click();
    await page.getByRole('button', { name: 'Skip' }).click();
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }]);
  });
  await withPage(officeState(), async (host, page) => {
    await page.locator('#open-settings').click();
    await page.getByRole('button', { name: 'Show me' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    assert.equal(await page.locator('.tour-count').textContent(), '10-second tour · 3 of 4');
    await host.pushState({ ...officeState(), layouts: [] }); // no layout: no auto-apply row
    assert.equal(await page.locator('.tour-card').count(), 0);
    assert.deepEqual(await host.messages(), [{ action: 'tourDone' }]);
  });
});
