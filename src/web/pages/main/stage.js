// The stage: a scaled picture of a set of screens with their windows, above a layout's details;
// and its small version, the thumbnail beside each layout in the sidebar.
import { el, appIcon } from './dom.js';
import { icon } from './icons.js';
import { reconcile, clearKeyed } from './keyed_drawing.js';
import { friendlyScreenName, windowNames } from './text_rules.js';
import {
  STAGE_MARGINS, THUMB, screenBoxes, boxOfWindow, windowRect, drawingOrder, shrink, tileIconSize,
  centreInside,
} from './stage_geometry.js';

const TILE_INSET = 2;
const MOVE_HINT = 'Drag to move it, or its corner to resize';
const KEY_HINT = 'Arrow keys move it; Shift and the arrow keys resize it.';

function tileTooltip(window, editable) {
  const text = `${window.app ?? ''} — ${window.title || 'Untitled'}`;
  return editable ? `${text}\n${MOVE_HINT}` : text;
}

function fillTile(node, item, rect, { editable, showIcon, onRemove, name }) {
  const size = tileIconSize(rect);
  const body = el('div', { class: 'tile-body' });
  if (showIcon && size >= 14) {
    const img = appIcon(item.window.bundleID, 'tile-icon');
    img.style.width = img.style.height = `${size}px`;
    body.append(img);
  }
  if (showIcon && rect.w > 96 && rect.h > 80) body.append(el('div', { class: 'tile-name', text: item.window.app ?? '' }));
  node.append(el('div', { class: 'tile-strip' }, el('i'), el('i'), el('i')), body);
  node.title = tileTooltip(item.window, editable);
  if (editable) {
    node.append(
      // The tooltip stays as it is; the name says which window, with the same words around it.
      el('button', {
        class: 'tile-remove', title: 'Remove this window from the layout', 'aria-label': `Remove ${name} from the layout`,
        dataset: { focus: `remove:${item.position}` },
        onpointerdown: e => e.stopPropagation(),
        onclick: e => {
          e.stopPropagation();
          onRemove(item.position);
        },
      }, icon('close')),
      el('div', { class: 'tile-grip', title: 'Drag to resize', 'aria-hidden': 'true' }, icon('grip')),
    );
  }
}

// Draws into `stage` (kept between drawings). options: screens, windows, editable, width,
// height, onRemove(position), and the hover and focus of the window cards.
export function drawStage(stage, { screens, windows, editable, width, height, onRemove = () => {} }) {
  if (stage.editable !== editable) {
    clearKeyed(stage);
    stage.editable = editable;
  }
  stage.style.width = `${width}px`;
  stage.style.height = `${height}px`;
  stage.classList.toggle('editable', editable);
  const boxes = screenBoxes(screens, width, height, STAGE_MARGINS, true);
  const items = [];
  for (const box of boxes) {
    items.push({
      key: `s:${box.uuid}`, className: 'screen', rect: box, signature: 'screen',
      fill: node => node.append(el('div', { class: 'screen-bar' })),
    });
    const name = friendlyScreenName(box.name);
    items.push({
      key: `l:${box.uuid}`, className: 'screen-label', rect: { x: box.x, y: box.y + box.h + 6, w: box.w, h: 16 },
      signature: name, fill: node => node.append(icon('display'), el('span', { text: name })),
    });
  }
  const order = boxes.length ? drawingOrder(windows) : [];
  const rects = order.map(item => windowRect(boxOfWindow(boxes, item.window), item.unit));
  const names = windowNames(windows);
  order.forEach((item, rank) => {
    const rect = rects[rank];
    const covered = rects.slice(rank + 1).some(later => centreInside(rect, later));
    const w = item.window;
    const name = names.get(item.position);
    items.push({
      key: item.key, className: 'tile', rect: shrink(rect, TILE_INSET, 4), z: 10 + rank,
      signature: JSON.stringify([w.bundleID, w.app, w.title, Math.round(tileIconSize(rect)), rect.w > 96 && rect.h > 80, !covered, editable, item.position, name]),
      fill: node => fillTile(node, item, rect, { editable, showIcon: !covered, onRemove, name }),
    });
  });
  if (boxes.length && !order.length) {
    items.push({
      key: 'note', className: 'stage-note', signature: 'note',
      fill: node => node.append('No windows on this desktop'),
    });
  }
  reconcile(stage, items);
  for (const item of order) {
    const tile = stage.keyed.get(item.key);
    tile.dataset.position = String(item.position);
    // In the editable stage a tile is a Tab stop that the arrow keys move (stage_keys.js).
    if (editable) {
      tile.dataset.focus = `tile:${item.position}`;
      tile.tabIndex = 0;
      tile.setAttribute('role', 'group');
      tile.setAttribute('aria-roledescription', 'window');
      tile.setAttribute('aria-label', tileTooltip(item.window, false));
      tile.setAttribute('aria-description', KEY_HINT);
    }
  }
  // What dragging needs from this drawing.
  stage.geometry = { boxes, order, windows: windows ?? [] };
}

export function drawThumbnail(thumb, screens, windows) {
  const boxes = screenBoxes(screens, THUMB.width, THUMB.height, THUMB.margins, false);
  const items = boxes.map(box => ({ key: `s:${box.uuid}`, className: 'thumb-screen', rect: box, signature: '' }));
  const order = boxes.length ? drawingOrder(windows) : [];
  order.forEach((item, rank) => {
    items.push({
      key: item.key, className: 'thumb-tile', z: 10 + rank, signature: '',
      rect: shrink(windowRect(boxOfWindow(boxes, item.window), item.unit), 0.6, 1),
    });
  });
  reconcile(thumb, items, { fadeIn: false });
}
