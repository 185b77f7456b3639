// Keyboard focus across redraws and inside what opens over the page. Controls that redraws rebuild
// carry a `data-focus` key (by layout name, window position or app, never by place in a list),
// so the focus can find the same control, or the one after it, in the new drawing.

const FOCUSABLE = 'button, [href], input, select, textarea, [tabindex]';

export function focusKey(node) {
  return node instanceof HTMLElement ? node.dataset.focus ?? null : null;
}

export function findByKey(key) {
  if (key === null) return null;
  for (const node of document.querySelectorAll('[data-focus]')) {
    if (node.dataset.focus === key && isFocusable(node)) return node;
  }
  return null;
}

export function focusByKey(key) {
  const node = findByKey(key);
  node?.focus({ preventScroll: false });
  return node !== null;
}

function isFocusable(node) {
  return node.isConnected && !node.disabled && !node.closest('[inert]') && node.tabIndex >= 0
    && node.getClientRects().length > 0;
}

// The controls of `container` that Tab reaches, in order.
export function tabStops(container) {
  return [...container.querySelectorAll(FOCUSABLE)].filter(n => isFocusable(n) && n.tabIndex >= 0);
}

// Runs draw() and puts the focus back on the control that had it, or on the next (else the
// previous) keyed control that is still there. A text field keeps its caret and selection.
export function keepingFocus(draw) {
  const active = document.activeElement;
  const key = focusKey(active);
  if (key === null) {
    draw();
    return;
  }
  const before = [...document.querySelectorAll('[data-focus]')].map(focusKey);
  const range = active.matches('input') ? [active.selectionStart, active.selectionEnd] : null;
  draw();
  const now = document.activeElement;
  // Still there, or moved on purpose by the drawing (a card that takes the focus).
  if (now === active && active.isConnected) return;
  if (now && now !== document.body && now !== active) return;
  let target = findByKey(key);
  if (!target) {
    const at = before.indexOf(key);
    const order = [...before.slice(at + 1), ...before.slice(0, at).reverse()];
    for (const k of order) {
      target = findByKey(k);
      if (target) break;
    }
  }
  if (!target) return;
  target.focus({ preventScroll: true });
  if (range && target.matches('input')) target.setSelectionRange(...range);
}

// Tab and Shift+Tab go round the controls of `container` and never leave it.
export function keepTabInside(container, e) {
  const stops = tabStops(container);
  e.preventDefault();
  if (!stops.length) {
    container.focus?.({ preventScroll: true });
    return;
  }
  const at = stops.indexOf(document.activeElement);
  const next = at < 0 ? (e.shiftKey ? stops.length - 1 : 0) : (at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length;
  stops[next].focus({ preventScroll: false });
}

// The page's own regions and layers; the in-page toast is not among them, so it stays heard.
const REGIONS = '.app, #overlay-layer, #dialog-layer, #tour-layer';

// Makes every region but `keep` unreachable (no focus, no pointer, hidden from screen readers),
// or all reachable again when `keep` is null.
export function inertBehind(keep) {
  for (const node of document.querySelectorAll(REGIONS)) node.inert = keep !== null && node !== keep;
}
