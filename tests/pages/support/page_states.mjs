// Every state the page tests bring the two pages to, by name: each opens from a fresh page and
// gets there as a user would. The accessibility checks and the screenshots walk this list.
import { officeState, freshState } from './states.mjs';

const seen = { 'brimlet-seen-changes': '1.4', 'brimlet-try-it-done': '1' };

function offerState(status = 'available') {
  const state = officeState();
  state.update = {
    ...state.update, status, version: '1.5', notes: 'Fixes and small improvements.',
    changes: [{ version: '1.5', date: 'Jan 8, 2027', items: [{ text: 'Layouts remember which virtual desktop each window was on.' }] }],
  };
  return state;
}

const openSettings = page => page.locator('#open-settings').click();

async function tourAt(page, step) {
  await openSettings(page);
  await page.getByRole('button', { name: 'Show me' }).click();
  for (let i = 1; i < step; i++) await page.getByRole('button', { name: 'Next' }).click();
}

const icon = name => `/icon/${encodeURIComponent(`C:\\Apps\\${name}.exe`)}`;
const toast = (description, after) => ({
  page: 'toast',
  go: async (host, page) => {
    await page.evaluate(`toast(${JSON.stringify({ sub: '', icons: [], action: null, seconds: 600, ...description })})`);
    await page.evaluate('toastShown()');
    if (after) await after(page);
  },
});

export const pageStates = {
  'layout': { state: officeState() },
  'layout-first-seen': { state: officeState(), storage: {} },
  'layout-menu': { state: officeState(), go: (host, page) => page.locator('.more').click() },
  'layout-delete': {
    state: officeState(),
    go: async (host, page) => {
      await page.locator('.more').click();
      await page.getByText('Delete Layout…').click();
    },
  },
  'layout-renaming': { state: officeState(), go: (host, page) => page.locator('#head .title').dblclick() },
  'layout-applying': { state: officeState(), go: (host, page) => page.locator('#apply-button').click() },
  'layout-other-screens': { state: officeState(), go: (host, page) => page.locator('.layout-row', { hasText: 'Home desk' }).click() },
  'layout-try-it': {
    state: { ...officeState(), layouts: officeState().layouts.filter(l => l.name === 'Office') },
    storage: { 'brimlet-seen-changes': '1.4' },
  },
  'layout-tile-focused': { state: officeState(), go: (host, page) => page.locator('.stage .tile').first().focus() },
  'layout-card-focused': { state: officeState(), go: (host, page) => page.locator('.app-card .switch').first().focus() },
  'new-layout': { state: officeState(), go: (host, page) => page.keyboard.press('Control+N') },
  'first-layout': { state: freshState() },
  'no-windows': { state: { ...freshState(), current: [] } },
  'update-available': { state: offerState('available') },
  'update-ready': { state: offerState('ready') },
  'update-downloading': { state: offerState('downloading') },
  'page-toast': {
    state: officeState(),
    go: (host) => host.receive({ type: 'notify', text: 'Office arranged\n7 windows · 3 screens', kind: 'applied', silent: false }),
  },
  'page-toast-warn': {
    state: officeState(),
    go: (host) => host.receive({ type: 'notify', text: 'Couldn’t open Spotify\nIt may have been moved or removed', kind: 'warn', silent: false }),
  },
  'settings': { state: officeState(), go: (host, page) => openSettings(page) },
  'whats-new': { state: officeState(), go: (host, page) => page.locator('#open-whats-new').click() },
  'update-dialog': { state: offerState(), go: (host) => host.receive({ type: 'show', pane: 'update' }) },
  'tour-1': { state: officeState(), go: (host, page) => tourAt(page, 1) },
  'tour-2': { state: officeState(), go: (host, page) => tourAt(page, 2) },
  'tour-3': { state: officeState(), go: (host, page) => tourAt(page, 3) },
  'tour-4': { state: officeState(), go: (host, page) => tourAt(page, 4) },
  'tour-new-3': { state: freshState(), go: (host, page) => tourAt(page, 3) },
  'first-run': { state: { ...officeState(), demoDone: false } },
  'first-run-running': { state: { ...officeState(), demoDone: false }, go: (host, page) => page.locator('.demo-button').click() },
  'first-run-no-windows': { state: { ...officeState(), demoDone: false, current: [] } },
  'toast-ok': toast({ kind: 'ok', title: 'Office arranged', sub: '7 windows · 3 screens', icons: ['a', 'b', 'c'].map(icon) }),
  'toast-undo': toast({ kind: 'ok', title: 'Office arranged', sub: '7 windows · 3 screens', icons: ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map(icon), action: 'undo' }),
  'toast-redo': toast({ kind: 'undo', title: 'Windows put back', sub: 'As they were before Office', action: 'redo' }),
  'toast-warn': toast({ kind: 'warn', title: 'Couldn’t open Spotify', sub: 'It may have been moved or removed' }),
  'toast-info': toast({ kind: 'info', title: 'Version 1.5 is ready', sub: 'Restart Brimlet to update' }),
  'toast-pressed': toast({ kind: 'ok', title: 'Office arranged', action: 'undo' }, page => page.locator('.action').click()),
};

// Opens a page in the named state; `options` go to openPage (scheme, forced colours, size…).
export async function openInState(openPage, browser, name, options = {}) {
  const s = pageStates[name];
  const host = await openPage(browser, {
    path: s.page === 'toast' ? '/toast.html' : '/index.html',
    storage: s.storage ?? seen,
    ...(s.page === 'toast' ? { viewport: { width: 700, height: 200 } } : {}),
    ...options,
  });
  if (s.state) await host.pushState(s.state);
  if (s.go) await s.go(host, host.page);
  // What fades, rises or glides in has arrived (reduced motion makes that quick).
  await host.page.waitForFunction(() => !document.querySelector('.entering, .leaving'));
  await host.page.waitForTimeout(80);
  return host;
}
