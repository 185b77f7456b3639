// The update dialog: what the version on offer brings, and the button that gets it.
import { el, appIcon } from './dom.js';
import { page, send } from './page_state.js';
import { closeDialog } from './dialog_frame.js';
import { changeSections, isNewer } from './versions.js';
import { versionSection } from './whats_new_dialog.js';

// Null unless an update is available or downloaded.
export function updateDialog() {
  const update = page.state?.update;
  if (update?.status !== 'available' && update?.status !== 'ready') return null;
  const ready = update.status === 'ready';
  const version = String(update.version ?? '');
  const current = String(update.current ?? '');
  const sections = changeSections(update.changes, v => isNewer(v, current));
  const notes = typeof update.notes === 'string' && update.notes.trim() ? update.notes : null;
  return {
    kind: 'update',
    label: 'Update',
    content: [
      el('div', { class: 'update-top' },
        appIcon('app.brimlet.Brimlet', 'update-icon'),
        el('div', {},
          el('h2', { class: 'dialog-title', text: `Version ${version} is ${ready ? 'ready' : 'available'}` }),
          el('div', { class: 'dialog-line', text: `You have ${current}.` }))),
      sections.length
        ? el('div', { class: 'dialog-scroll', tabindex: '0', role: 'region', 'aria-label': 'Changes by version' }, sections.map(s => versionSection(s)))
        : notes && el('p', { class: 'update-notes', text: notes }),
      el('div', { class: 'dialog-buttons' },
        el('button', { class: 'button', text: 'Not now', onclick: closeDialog }),
        el('button', {
          class: 'button primary', text: ready ? 'Restart to update' : 'Update',
          onclick: () => { closeDialog(); send(ready ? 'installUpdate' : 'downloadUpdate'); },
        })),
    ],
  };
}
