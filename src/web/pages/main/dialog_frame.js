// The frame of everything that opens over the main page: a dimmed backdrop with a centred
// 440 px card that fades and rises in. A backdrop click or Escape closes it; the card is
// removed 220 ms after closing. At most one is open.
import { el } from './dom.js';

const REMOVE_MS = 220;
let current = null; // { kind, backdrop, onClose, refresh }

export function dialogOpen() {
  return current !== null;
}

export function openDialogKind() {
  return current?.kind ?? null;
}

export function closeDialog() {
  if (!current) return;
  const { backdrop, onClose, returnFocus } = current;
  current = null;
  backdrop.classList.remove('shown');
  backdrop.classList.add('closing');
  setTimeout(() => backdrop.remove(), REMOVE_MS);
  onClose?.();
  if (returnFocus?.isConnected) returnFocus.focus();
}

// content: the card's children; refresh(card) is called for every new state document.
export function showDialog(layer, { kind, label, content, onClose, refresh }) {
  closeDialog();
  const card = el('div', { class: `dialog-card ${kind}`, role: 'dialog', 'aria-modal': 'true', 'aria-label': label }, content);
  const backdrop = el('div', { class: 'dialog-backdrop' }, card);
  backdrop.addEventListener('click', e => {
    if (e.target === backdrop) closeDialog();
  });
  layer.append(backdrop);
  current = { kind, backdrop, onClose, refresh: refresh && (() => refresh(card)), returnFocus: document.activeElement };
  setTimeout(() => backdrop.classList.add('shown'), 16);
  (card.querySelector('.button.primary') ?? card.querySelector('.button'))?.focus({ preventScroll: true });
  return card;
}

export function refreshDialog() {
  current?.refresh?.();
}
