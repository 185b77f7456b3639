// The toast page in Chromium: its card, countdown, buttons and the messages it sends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

const icon = name => `/icon/${encodeURIComponent(`C:\\Apps\\${name}.exe`)}`;
const plain = (title, more = {}) => ({ kind: 'info', title, sub: '', icons: [], action: null, seconds: 3, ...more });

// The toast page with the clock under the test's control, as the program shows a toast: toast(),
// then toastShown() once the window is sized.
async function openToast(options = {}) {
  const host = await openPage(browser, { path: '/toast.html', viewport: { width: 700, height: 200 }, ...options });
  // Time moves only when the test says so.
  await host.page.clock.install();
  await host.page.clock.pauseAt(Date.now() + 1000);
  await host.clearMessages();
  host.show = async description => {
    await host.page.evaluate(`toast(${JSON.stringify(description)})`);
    await host.page.evaluate('toastShown()');
  };
  host.advance = ms => host.page.clock.runFor(ms);
  host.ringOffset = () => host.page.evaluate(() => Number(document.querySelector('.ring .left').getAttribute('stroke-dashoffset')));
  host.cardClass = () => host.page.evaluate(() => document.querySelector('.card')?.className ?? null);
  return host;
}

test('the page measures the card with its shadow room at once and asks for that size', async () => {
  const host = await openToast();
  await host.page.evaluate(`toast(${JSON.stringify(plain('Home arranged', { sub: '3 windows put in place' }))})`);
  const [size] = await host.actions('size');
  const box = await host.page.evaluate(() => {
    const wrap = document.getElementById('wrap').getBoundingClientRect();
    const card = document.querySelector('.card').getBoundingClientRect();
    return { w: wrap.width, h: wrap.height, top: card.top, left: card.left, below: wrap.bottom - card.bottom };
  });
  assert.deepEqual(size, { action: 'size', w: Math.ceil(box.w), h: Math.ceil(box.h) });
  assert.deepEqual([box.top, box.left, box.below], [18, 28, 32]);
  await host.close();
});

test('seven icons show the first four and "+3", then the kind badge', async () => {
  const host = await openToast();
  const icons = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map(icon);
  await host.show({ ...plain('Home arranged'), kind: 'ok', icons });
  const mark = await host.page.evaluate(() => ({
    icons: [...document.querySelectorAll('.icons .icon')].map(i => i.getAttribute('src')),
    chip: document.querySelector('.icons .chip')?.textContent,
    badge: !!document.querySelector('.icons .badge svg'),
    tile: !!document.querySelector('.tile'),
  }));
  assert.deepEqual(mark, { icons: icons.slice(0, 4), chip: '+3', badge: true, tile: false });

  await host.show({ ...plain('Five'), icons: icons.slice(0, 5) });
  assert.equal(await host.page.evaluate(() => document.querySelectorAll('.icons .icon').length), 5);
  assert.equal(await host.page.evaluate(() => document.querySelector('.icons .chip')), null);
  await host.close();
});

test('an icon that fails to load stays as an empty space', async () => {
  const host = await openToast({ missingIcons: ['C:\\Apps\\gone.exe'] });
  await host.show({ ...plain('x'), icons: [icon('here'), icon('gone')] });
  await host.page.waitForFunction(() => [...document.querySelectorAll('.icons .icon')].every(i => i.complete));
  const shown = await host.page.evaluate(() => [...document.querySelectorAll('.icons .icon')].map(i => ({
    broken: i.classList.contains('broken'), width: i.offsetWidth,
    visibility: getComputedStyle(i).visibility })));
  assert.deepEqual(shown, [{ broken: false, width: 28, visibility: 'visible' }, { broken: true, width: 28, visibility: 'hidden' }]);
  await host.close();
});

test('a kind other than the four draws the green tick; the four draw their own colour', async () => {
  const host = await openToast();
  const colours = { ok: 'rgb(40, 167, 69)', warn: 'rgb(242, 154, 18)', undo: 'rgb(142, 142, 147)', info: 'rgb(0, 113, 227)',
    party: 'rgb(40, 167, 69)', '': 'rgb(40, 167, 69)' };
  const symbols = {};
  for (const [kind, colour] of Object.entries(colours)) {
    await host.show(plain('x', { kind }));
    const tile = await host.page.evaluate(() => ({ colour: getComputedStyle(document.querySelector('.tile')).backgroundColor,
      symbol: document.querySelector('.tile svg').innerHTML }));
    assert.equal(tile.colour, colour, kind);
    symbols[kind] = tile.symbol;
  }
  assert.equal(new Set([symbols.ok, symbols.warn, symbols.undo, symbols.info]).size, 4, 'four different symbols');
  assert.equal(symbols.party, symbols.ok, 'the tick');
  assert.equal(symbols[''], symbols.ok);
  await host.close();
});

test('a toast stays its seconds, at least one; 0.5 stays 1 s and null or missing 3 s', async () => {
  for (const [seconds, staysMs] of [[0.5, 1000], [null, 3000], [undefined, 3000], [2.5, 2500], ['4', 3000]]) {
    const host = await openToast();
    const description = plain('x', { seconds });
    if (seconds === undefined) delete description.seconds;
    await host.show(description);
    await host.advance(staysMs - 40);
    assert.equal(await host.cardClass(), 'card kind-info plain rise', `still up before ${staysMs} ms (seconds ${seconds})`);
    await host.advance(80);
    assert.match(await host.cardClass(), /\bsink\b/, `sinking after ${staysMs} ms (seconds ${seconds})`);
    assert.deepEqual(await host.actions('hidden'), []);
    await host.advance(270);
    assert.deepEqual(await host.actions('hidden'), [{ action: 'hidden' }]);
    assert.equal(await host.cardClass(), null);
    await host.close();
  }
});

test('pointing at the card stops the ring; leaving lets it run on from where it was', async () => {
  const host = await openToast();
  await host.show({ ...plain('Home arranged'), action: 'undo', seconds: 7 });
  await host.advance(1000);
  const before = await host.ringOffset();
  assert.ok(before > 8 && before < 10, `a seventh of the ring has run out (${before})`);

  await host.page.hover('.card .text');
  await host.advance(3000);
  assert.equal(await host.ringOffset(), before, 'no time passes while pointed at');

  await host.page.mouse.move(5, 195);
  await host.advance(1000);
  const after = await host.ringOffset();
  assert.ok(Math.abs(after - 2 * 62.83 / 7) < 0.6, `two sevenths gone (${after})`);
  await host.advance(4950);
  assert.deepEqual(await host.actions('hidden'), [], 'seven seconds of unpointed time are not over');
  await host.advance(400);
  assert.deepEqual(await host.actions('hidden'), [{ action: 'hidden' }]);
  await host.close();
});

test('the close button hides at once after the sink, and the next toast rises in anew', async () => {
  const host = await openToast();
  await host.show(plain('first'));
  await host.page.click('.close');
  assert.match(await host.cardClass(), /\bsink\b/);
  await host.advance(250);
  assert.deepEqual(await host.actions('hidden'), []);
  await host.advance(20);
  assert.deepEqual(await host.actions('hidden'), [{ action: 'hidden' }]);

  // The program answers "hidden" with the next queued toast.
  await host.show(plain('second'));
  assert.match(await host.cardClass(), /\brise\b/);
  assert.equal(await host.page.textContent('.title'), 'second');
  assert.equal(await host.page.getAttribute('.close', 'aria-label'), 'Dismiss');
  await host.close();
});

test('a toast while one is up swaps in at full strength without rising again', async () => {
  const host = await openToast();
  await host.show(plain('first'));
  await host.advance(500);
  await host.page.evaluate(`toast(${JSON.stringify(plain('second, a longer title'))})`);
  const between = await host.page.evaluate(() => ({
    opacity: getComputedStyle(document.querySelector('.card')).opacity,
    cards: document.querySelectorAll('.card').length }));
  assert.deepEqual(between, { opacity: '1', cards: 1 });
  const sizes = await host.actions('size');
  assert.equal(sizes.length, 2);
  assert.ok(sizes[1].w > sizes[0].w, 'the window is sized for the new card');
  await host.page.evaluate('toastShown()');
  assert.match(await host.cardClass(), /\bswap\b/);
  await host.close();
});

test('Undo sends its action once, stops the ring and hides after 800 ms unless a new toast comes', async () => {
  const host = await openToast();
  await host.show({ ...plain('Home arranged'), kind: 'ok', action: 'undo', seconds: 7 });
  assert.equal(await host.page.textContent('.action'), 'Undo');
  await host.advance(500);
  await host.page.click('.action');
  await host.page.click('.action', { force: true });
  assert.deepEqual(await host.actions('undo'), [{ action: 'undo' }]);
  assert.equal(await host.page.isDisabled('.action'), true);
  const offset = await host.ringOffset();
  await host.advance(790);
  assert.equal(await host.ringOffset(), offset, 'the countdown stopped');
  assert.doesNotMatch(await host.cardClass(), /\bsink\b/);
  await host.advance(20);
  assert.match(await host.cardClass(), /\bsink\b/, 'no answer within 800 ms');

  // The program's answer arrives in time: no hide.
  await host.advance(300);
  await host.show({ ...plain('Home arranged'), action: 'undo', seconds: 7 });
  await host.page.click('.action');
  await host.advance(300);
  await host.show({ kind: 'undo', title: 'Windows put back', sub: 'Back to how they were before', icons: [], action: 'redo', seconds: 7 });
  await host.advance(1000);
  assert.equal(await host.page.textContent('.action'), 'Redo');
  assert.doesNotMatch(await host.cardClass(), /\bsink\b/);
  await host.page.click('.action');
  assert.deepEqual((await host.messages()).filter(m => m.action === 'undo' || m.action === 'redo').map(m => m.action),
    ['undo', 'undo', 'redo']);
  await host.close();
});

test('the card is announced: it sits in a live region, and Undo and Redo say their shortcut', async () => {
  const host = await openToast();
  const { page } = host;
  await host.show({ ...plain('Home arranged', { sub: '3 windows put in place' }), action: 'undo' });
  const region = page.getByRole('status');
  assert.equal(await region.getAttribute('aria-live'), 'polite');
  assert.equal(await region.locator('.card .title').textContent(), 'Home arranged', 'the card is drawn inside the live region');
  const undo = page.getByRole('button', { name: 'Undo (Ctrl+Alt+Shift+Z)', exact: true });
  assert.equal(await undo.textContent(), 'Undo', 'the visible word stays');
  assert.equal(await undo.getAttribute('aria-keyshortcuts'), 'Control+Alt+Shift+Z');
  await host.show({ kind: 'undo', title: 'Windows put back', sub: '', icons: [], action: 'redo', seconds: 7 });
  assert.equal(await page.getByRole('button', { name: 'Redo (Ctrl+Alt+Shift+Z)', exact: true }).count(), 1);
  await host.close();
});

test('texts are put in as text and cut with an ellipsis at 380 pixels', async () => {
  const host = await openToast();
  const title = '<img src=x onerror="window.__hit=1">' + 'Long layout name '.repeat(8) + 'arranged';
  await host.show(plain(title, { sub: '<b>2</b> windows put in place' }));
  const shown = await host.page.evaluate(() => ({
    title: document.querySelector('.title').textContent,
    sub: document.querySelector('.sub').textContent,
    images: document.querySelectorAll('img').length,
    width: document.querySelector('.title').offsetWidth,
    overflow: getComputedStyle(document.querySelector('.title')).textOverflow,
  }));
  assert.deepEqual(shown, { title, sub: '<b>2</b> windows put in place', images: 0, width: 380, overflow: 'ellipsis' });
  await host.show(plain('no second line'));
  assert.equal(await host.page.evaluate(() => document.querySelector('.sub')), null);
  await host.close();
});

test('with reduced motion every animation takes 0.01 s and no icon waits', async () => {
  const host = await openToast({ reducedMotion: 'reduce' });
  await host.show({ ...plain('x'), icons: [icon('a'), icon('b')] });
  const timing = await host.page.evaluate(() => [document.querySelector('.card'), ...document.querySelectorAll('.icons .icon')]
    .map(e => [getComputedStyle(e).animationDuration, getComputedStyle(e).animationDelay]));
  assert.deepEqual(timing, [['0.01s', '0s'], ['0.01s', '0s'], ['0.01s', '0s']]);
  await host.close();

  const moving = await openToast();
  await moving.show({ ...plain('x'), icons: [icon('a'), icon('b')] });
  const normal = await moving.page.evaluate(() => [document.querySelector('.card'), ...document.querySelectorAll('.icons .icon')]
    .map(e => [getComputedStyle(e).animationDuration, getComputedStyle(e).animationDelay]));
  assert.deepEqual(normal, [['0.32s', '0s'], ['0.4s', '0.12s'], ['0.4s', '0.19s']]);
  await moving.close();
});

test('light and dark follow the system', async () => {
  for (const [colorScheme, bg, accent] of [['light', 'rgba(248, 248, 250, 0.96)', 'rgb(0, 113, 227)'],
    ['dark', 'rgba(42, 42, 46, 0.96)', 'rgb(10, 132, 255)']]) {
    const host = await openToast({ colorScheme });
    await host.show({ kind: 'ok', title: 'Home arranged', sub: '3 windows put in place', icons: [icon('a'), icon('b'), icon('c')],
      action: 'undo', seconds: 7 });
    await host.advance(2000);
    const colours = await host.page.evaluate(() => ({
      bg: getComputedStyle(document.querySelector('.card')).backgroundColor,
      accent: getComputedStyle(document.querySelector('.ring .left')).stroke,
      page: getComputedStyle(document.body).backgroundColor,
    }));
    assert.deepEqual(colours, { bg, accent, page: 'rgba(0, 0, 0, 0)' });
    await host.page.clock.resume();
    await host.page.waitForTimeout(700);  // the icons' pop-in
    await host.screenshot(`toast-${colorScheme}`);
    await host.close();
  }
});
