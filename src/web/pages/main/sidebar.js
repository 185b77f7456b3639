// The sidebar: the brand, the layouts grouped by the screens they belong to, and the footer with
// the update notice, Settings and What's new.
import { el, appIcon, replaceChildren } from './dom.js';
import { icon } from './icons.js';
import { page, view, send, NEW_PANE } from './page_state.js';
import { plural, setupName, setupNameParts } from './text_rules.js';
import { sidebarGroups } from './sidebar_groups.js';
import { drawThumbnail } from './stage.js';
import { rowList, newRowDrawing, windowRows } from './row_window.js';
import { readMark, SEEN_CHANGES } from './marks.js';
import { NEWEST_VERSION } from './changelog.js';

// Thumbnails are kept per layout name while their row is drawn, so their tiles glide between
// drawings; a row is drawn only near the visible part of the list (row_window.js).
const thumbnails = new Map();

function thumbnailOf(layout) {
  let thumb = thumbnails.get(layout.name);
  if (!thumb) {
    thumb = el('div', { class: 'thumb' });
    thumbnails.set(layout.name, thumb);
  }
  drawThumbnail(thumb, layout.screens, layout.windows);
  return thumb;
}

// A group's label: the setup name, wrapping between its parts rather than inside a screen's
// name ("Laptop +" / "2 × DELL U2720Q", not "… DELL" / "U2720Q").
function groupLabel(screens) {
  const parts = setupNameParts(screens);
  return el('span', { class: 'group-label' },
    parts.map((part, i) => [i ? ' + ' : '', el('span', { class: 'name-part', text: part })]));
}

function screenNames(screens) {
  return (screens ?? []).map(s => String(s.name ?? '')).join('\n');
}

export function rowFocusKey(name) {
  return `row:${name}`;
}

function layoutRow(layout, state) {
  const selected = page.selection === layout.name;
  const count = (layout.windows ?? []).length;
  const auto = !!layout.autoApply;
  const active = state.lastApplied === layout.name;
  // The full name as a tooltip: a long one is cut in the row.
  return el('button', {
    class: `layout-row${selected ? ' selected' : ''}`,
    'aria-current': selected ? 'true' : null,
    title: layout.name,
    dataset: { layout: layout.name, focus: rowFocusKey(layout.name) },
    onclick: () => view.select(layout.name),
  },
  thumbnailOf(layout),
  el('span', { class: 'row-text' },
    el('span', { class: 'row-name', text: layout.name }),
    el('span', { class: 'row-meta' },
      el('span', { text: plural(count, 'window') }),
      // The tags wrap together, never one alone on a line.
      (auto || active) && el('span', { class: 'row-tags' },
        auto && el('span', { class: 'tag auto', text: 'Auto', title: 'Applies by itself when this screen setup is detected' }),
        active && el('span', { class: 'tag active', text: 'Active', title: 'The layout applied most recently' })))));
}

function connectedGroup(state, matching) {
  const pressed = page.selection === NEW_PANE;
  return el('section', { class: 'group connected', title: `Connected now:\n${screenNames(state.screens)}` },
    el('div', { class: 'group-head' },
      el('span', { class: 'live-dot' }),
      groupLabel(state.screens),
      el('button', {
        class: `icon-button new-layout${pressed ? ' pressed' : ''}`,
        title: 'New layout for these screens  Ctrl+N',
        'aria-label': 'New layout for these screens',
        'aria-pressed': pressed ? 'true' : 'false',
        dataset: { focus: 'new-layout' },
        onclick: () => view.select(NEW_PANE),
      }, icon('plus'))),
    matching.length
      ? rowList(matching, setupName(state.screens))
      : el('button', { class: 'save-row', dataset: { focus: 'save-row' }, onclick: () => view.select(NEW_PANE) },
        icon('plus'), el('span', { text: 'Save a layout for these screens' })));
}

function otherGroup(group, state) {
  return el('section', { class: 'group', title: `Not connected right now:\n${screenNames(group.screens)}` },
    el('div', { class: 'group-head' }, groupLabel(group.screens)),
    rowList(group.layouts, setupName(group.screens)));
}

function updateNotice(update) {
  const version = String(update?.version ?? '');
  const whatsNew = () => el('button', { class: 'link', text: 'What’s new', dataset: { focus: 'update-whats-new' }, onclick: () => view.openDialog('update') });
  switch (update?.status) {
    case 'downloading':
      return el('div', { class: 'update-notice' },
        el('span', { class: 'spinner' }), el('span', { text: `Downloading version ${version}…` }));
    case 'ready':
      return el('div', { class: 'update-notice' },
        el('div', { class: 'update-line' }, el('span', { text: `Version ${version} is ready` }), whatsNew()),
        el('button', { class: 'button primary small', text: 'Restart', dataset: { focus: 'update-action' }, onclick: () => send('installUpdate') }));
    case 'available':
      return el('div', { class: 'update-notice' },
        el('div', { class: 'update-line' }, el('span', { text: `Version ${version} is available` }), whatsNew()),
        el('button', { class: 'button primary small', text: 'Update', dataset: { focus: 'update-action' }, onclick: () => send('downloadUpdate') }));
    default:
      return null;
  }
}

export function drawSidebar(sidebar, state) {
  const { matching, others, order } = sidebarGroups(state.layouts);
  page.order = order;
  newRowDrawing(new Set(order));
  // Taken before the old rows leave the page: the focused row is drawn again wherever it is.
  const focused = document.activeElement?.closest?.('.layout-row')?.dataset.layout;
  const unseen = readMark(SEEN_CHANGES) !== NEWEST_VERSION;
  const scroll = sidebar.querySelector('.side-scroll')?.scrollTop ?? 0;
  replaceChildren(sidebar,
    el('div', { class: 'brand' },
      appIcon('app.brimlet.Brimlet', 'brand-icon'),
      el('div', {}, el('div', { class: 'brand-name', text: 'Brimlet' }),
        el('div', { class: 'brand-line', text: 'Your windows, parked' }))),
    el('div', { class: 'side-scroll' }, connectedGroup(state, matching), others.map(g => otherGroup(g, state))),
    el('footer', { class: 'side-foot' },
      updateNotice(state.update),
      el('button', { class: 'foot-button', id: 'open-settings', dataset: { focus: 'open-settings' }, onclick: () => view.openDialog('settings') },
        icon('gear'), el('span', { text: 'Settings' })),
      el('button', {
        class: 'foot-button', id: 'open-whats-new', title: `Version ${state.update?.current ?? ''}`, dataset: { focus: 'open-whats-new' },
        onclick: () => view.openDialog('whatsNew'),
      }, icon('sparkle'), el('span', { text: 'What’s new' }), unseen && el('span', { class: 'new-dot', 'aria-label': 'New' }))));
  const scroller = sidebar.querySelector('.side-scroll');
  if (scroll) scroller.scrollTop = scroll;
  const drawn = new Set();
  windowRows(scroller, {
    make: layout => {
      drawn.add(layout.name);
      return layoutRow(layout, state);
    },
    release: layout => thumbnails.delete(layout.name),
    pinned: [page.selection, focused],
  });
  for (const name of thumbnails.keys()) {
    if (!drawn.has(name)) thumbnails.delete(name);
  }
}
