// The new-layout pane: a snapshot of this desktop and the field to name and save it.
import { el, replaceChildren } from './dom.js';
import { icon } from './icons.js';
import { page, send } from './page_state.js';
import { plural, setupName } from './text_rules.js';

function nameNote(name, state) {
  const trimmed = name.trim();
  return (state.layouts ?? []).some(l => l.name === trimmed)
    ? 'A layout with this name exists — saving replaces it.'
    : 'Arrange your windows, then save. Full-screen, minimized and hidden windows aren’t included.';
}

function save(field, state) {
  const name = field.value.trim();
  if (!name || !(state.current ?? []).length) return;
  page.selection = name;
  page.typedName = '';
  page.nameTouched = false;
  send('save', { name });
}

export function drawNewPane(regions, state) {
  const count = (state.current ?? []).length;
  const layouts = state.layouts ?? [];
  replaceChildren(regions.head,
    el('div', { class: 'head-top' }, icon('camera'), el('span', { text: 'Snapshot of this desktop' })),
    el('div', { class: 'head-row' },
      el('div', { class: 'title-block' },
        el('h1', { class: 'title', text: layouts.length ? 'New Layout' : 'Park your first layout' }),
        el('div', { class: 'subline' }, el('span', {
          text: count ? `${plural(count, 'window')} on ${setupName(state.screens)}` : 'No windows to capture on this desktop',
        })))));
  replaceChildren(regions.banners);
  const note = el('p', { class: 'name-note' });
  const field = el('input', {
    class: 'name-field', id: 'layout-name', placeholder: 'Name this layout', spellcheck: 'false',
    'aria-label': 'Layout name', dataset: { focus: 'layout-name' }, value: page.nameTouched ? page.typedName : String(state.suggestedName ?? ''),
    oninput: () => {
      page.typedName = field.value;
      page.nameTouched = true;
      note.textContent = nameNote(field.value, state);
    },
    onkeydown: e => {
      if (e.key === 'Enter') {
        e.preventDefault();
        save(field, state);
      }
    },
  });
  note.textContent = nameNote(field.value, state);
  replaceChildren(regions.body,
    el('div', { class: 'save-row-form' },
      field,
      el('button', {
        class: 'button primary large', id: 'save-button', text: 'Save Layout', disabled: !count, dataset: { focus: 'save' },
        onclick: () => save(field, state),
      })),
    note);
}
