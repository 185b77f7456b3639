// The frame of everything that opens over the main page: a dimmed backdrop with a centred
// 440 px card that fades and rises in. A backdrop click or Escape closes it; the card is
// removed 220 ms after closing. At most one is open. The focus starts on the card's first
// control, Tab stays inside it, and closing gives the focus back to the control that opened it.
import { el } from './dom.js';
import { focusKey, focusByKey, tabStops } from './focus.js';

const REMOVE_MS = 220;
let current = null; // { kind, backdrop, card, onClose, refresh, opener }
let layersChanged = () => {};

// Called whenever a dialog opens or closes (the page makes what lies behind unreachable).
export function onDialogsChanged(callback) {
  layersChanged = callback;
}

export function dialogOpen() {
  return current !== null;
}

export function openDialogKind() {
  return current?.kind ?? null;
}

export function dialogCard() {
  return current?.card ?? null;
}

export function closeDialog({ restoreFocus = true } = {}) {
  if (!current) return;
  const { backdrop, onClose, opener } = current;
  current = null;
  backdrop.classList.remove('shown');
  backdrop.classList.add('closing');
  backdrop.inert = true;
  setTimeout(() => backdrop.remove(), REMOVE_MS);
  onClose?.();
  layersChanged();
  // The opener may have been drawn anew while the dialog was open: find it by its key.
  if (restoreFocus && opener !== null) focusByKey(opener);
}

// content: the card's children; refresh(card) is called for every new state document.
export function showDialog(layer, { kind, label, content, onClose, refresh }) {
  const opener = current?.opener ?? focusKey(document.activeElement);
  closeDialog({ restoreFocus: false });
  const card = el('div', { class: `dialog-card ${kind}`, role: 'dialog', 'aria-modal': 'true', 'aria-label': label, tabindex: '-1' }, content);
  const backdrop = el('div', { class: 'dialog-backdrop' }, card);
  backdrop.addEventListener('click', e => {
    if (e.target === backdrop) closeDialog();
  });
  layer.append(backdrop);
  current = { kind, backdrop, card, onClose, refresh: refresh && (() => refresh(card)), opener };
  layersChanged();
  setTimeout(() => backdrop.classList.add('shown'), 16);
  (tabStops(card)[0] ?? card).focus({ preventScroll: true });
  return card;
}

export function refreshDialog() {
  current?.refresh?.();
}
