// The sidebar's layout rows are drawn only near the visible part of the list: with a thousand
// layouts, laying out, painting and hit-testing every row made the page slow to appear and to
// scroll. Rows out of reach are stood in for by spacers of their height, so the scroll bar and
// positions stay true. The selected row and the focused one are always drawn, so the arrow keys
// and the focus find them; each row tells screen readers its place and the list's size.
import { el } from './dom.js';

const REACH = 400; // px above and below the visible part that are drawn too
const GUESS = 46; // px, a row's height before any row was measured

const heights = new Map(); // layout name -> measured height
let typical = 0; // the smallest measured height: rows without wrapped tags, most of them
let lists = [];
let scroller = null;
let drawRow = null;
let releaseRow = null;
let keep = new Set(); // names drawn whatever the scroll position

const heightOf = name => heights.get(name) ?? (typical || GUESS);

// A list of rows for `layouts`, to put in the page; its rows come when `windowRows` runs.
export function rowList(layouts, label) {
  const list = { box: el('div', { class: 'rows', role: 'list', 'aria-label': label }), layouts, drawn: new Map() };
  list.box.append(spacer(list, 0, layouts.length));
  lists.push(list);
  return list.box;
}

// Starts a new drawing: the lists made by rowList after this call belong to it.
export function newRowDrawing(names) {
  lists = [];
  for (const name of heights.keys()) {
    if (!names.has(name)) heights.delete(name);
  }
}

// Draws the rows of the lists made since newRowDrawing that lie near the view of `list`, and
// follows its scrolling. `make(layout)` builds a row's button; `release(layout)` is
// told when a row is no longer drawn. `pinned`: names always drawn.
export function windowRows(list, { make, release, pinned }) {
  scroller = list;
  drawRow = make;
  releaseRow = release;
  keep = new Set(pinned.filter(n => typeof n === 'string'));
  list.addEventListener('scroll', updateRows, { passive: true });
  // A row that takes the focus is scrolled to after the focus event: draw its neighbours then,
  // so Tab and the arrows find them at once.
  list.addEventListener('focusin', () => queueMicrotask(updateRows));
  updateRows();
}

function pinnedNames() {
  const names = new Set(keep);
  const row = document.activeElement?.closest?.('.layout-row');
  if (row) names.add(row.dataset.layout);
  return names;
}

export function updateRows() {
  if (!scroller?.isConnected) return;
  // A few passes: a row measured at another height than guessed moves those after it.
  for (let pass = 0; pass < 3; pass++) {
    const view = scroller.getBoundingClientRect();
    const top = view.top - REACH;
    const bottom = view.bottom + REACH;
    const pinned = pinnedNames();
    const tops = lists.map(l => l.box.getBoundingClientRect().top);
    lists.forEach((l, i) => placeRows(l, wantedRows(l, tops[i], top, bottom, pinned)));
    if (!measure()) break;
  }
}

function wantedRows(list, boxTop, top, bottom, pinned) {
  const wanted = [];
  let y = boxTop;
  list.layouts.forEach((layout, i) => {
    const h = heightOf(layout.name);
    if ((y + h > top && y < bottom) || pinned.has(layout.name)) wanted.push(i);
    y += h;
  });
  return wanted;
}

function spacer(list, from, to) {
  let h = 0;
  for (let i = from; i < to; i++) h += heightOf(list.layouts[i].name);
  return el('div', { class: 'row-spacer', 'aria-hidden': 'true', style: { height: `${h}px` } });
}

function placeRows(list, wanted) {
  const nodes = [];
  const drawn = new Map();
  let next = 0;
  for (const i of wanted) {
    if (i > next) nodes.push(spacer(list, next, i));
    const layout = list.layouts[i];
    const node = list.drawn.get(i) ?? el('div', {
      class: 'row-item', role: 'listitem',
      'aria-setsize': String(list.layouts.length), 'aria-posinset': String(i + 1),
    }, drawRow(layout));
    drawn.set(i, node);
    nodes.push(node);
    next = i + 1;
  }
  if (next < list.layouts.length) nodes.push(spacer(list, next, list.layouts.length));
  for (const [i] of list.drawn) {
    if (!drawn.has(i)) releaseRow?.(list.layouts[i]);
  }
  list.drawn = drawn;
  keepInOrder(list.box, nodes);
}

// Puts `nodes` into `box` in order without moving any that stay (moving a node takes the focus
// away from it).
function keepInOrder(box, nodes) {
  const wanted = new Set(nodes);
  for (const child of [...box.children]) {
    if (!wanted.has(child)) child.remove();
  }
  nodes.forEach((node, i) => {
    if (box.children[i] !== node) box.insertBefore(node, box.children[i] ?? null);
  });
}

// Reads the drawn rows' heights; true when one differs from what its spacer assumed.
function measure() {
  let changed = false;
  for (const list of lists) {
    for (const [i, node] of list.drawn) {
      const name = list.layouts[i].name;
      const h = node.getBoundingClientRect().height; // fractional: rounding adds up over a long list
      if (!h) continue;
      if (Math.abs(heightOf(name) - h) > 0.01) changed = true;
      heights.set(name, h);
      if (!typical || h < typical) typical = h;
    }
  }
  return changed;
}
