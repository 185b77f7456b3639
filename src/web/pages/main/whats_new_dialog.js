// What's new: Brimlet's own change list, with the version the user has marked.
import { el } from './dom.js';
import { page, view } from './page_state.js';
import { closeDialog } from './dialog_frame.js';
import { CHANGELOG, NEWEST_VERSION } from './changelog.js';
import { changeSections, compareVersions } from './versions.js';
import { writeMark, SEEN_CHANGES } from './marks.js';

export function versionSection(section, current) {
  const yours = current !== undefined && compareVersions(section.version, current) === 0;
  return el('section', { class: 'version' },
    el('div', { class: 'version-head' },
      el('span', { class: 'version-name', text: `Version ${section.version}` }),
      el('span', { class: 'version-date', text: section.date }),
      yours && el('span', { class: 'badge', text: 'You have this' })),
    el('ul', { class: 'version-items' }, section.items.map(item => el('li', { text: item.text }))));
}

export function whatsNewDialog() {
  writeMark(SEEN_CHANGES, NEWEST_VERSION);
  const current = page.state?.update?.current;
  return {
    kind: 'whats-new',
    label: 'What’s new',
    content: [
      el('h2', { class: 'dialog-title', text: 'What’s new' }),
      // A Tab stop, so the list scrolls by keyboard too.
      el('div', { class: 'dialog-scroll', tabindex: '0', role: 'region', 'aria-label': 'Changes by version' },
        changeSections(CHANGELOG).map(s => versionSection(s, current))),
      el('div', { class: 'dialog-buttons' }, el('button', { class: 'button primary', text: 'Done', onclick: closeDialog })),
    ],
    // The sidebar dot goes once the list was seen.
    onClose: () => view.draw(),
  };
}
