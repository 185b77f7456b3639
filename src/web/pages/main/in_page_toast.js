// The in-page toast: a short note that rises in at the bottom of the window and leaves by itself.
import { el, replaceChildren, restartableTimer } from './dom.js';
import { icon } from './icons.js';

let layer = null;
const leave = restartableTimer(() => layer?.querySelector('.page-toast')?.classList.remove('shown'));

export function showPageToast(host, text, kind) {
  layer = host;
  const [title, ...details] = String(text ?? '').split('\n');
  const warn = kind === 'warn';
  // The layer is the live region (it is there before any toast, so each new one is read out).
  const toast = el('div', { class: `page-toast${warn ? ' warn' : ''}` },
    el('span', { class: 'toast-mark' }, icon(warn ? 'warn' : 'check')),
    el('div', { class: 'toast-text' },
      el('div', { class: 'toast-title', text: title }),
      details.length > 0 && el('div', { class: 'toast-sub', text: details.join(' · ') })));
  replaceChildren(host, toast);
  // Shown on the next frame so the rise-in transition runs from the start.
  setTimeout(() => toast.classList.add('shown'), 16);
  leave.start(details.length ? 4500 : 3000);
}
