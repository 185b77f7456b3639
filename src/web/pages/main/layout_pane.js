// The pane of a saved layout: its head with the menu and Apply, renaming, the auto-apply row,
// the banners, the editable stage and the apps.
import { el, replaceChildren } from './dom.js';
import { icon } from './icons.js';
import { page, view, send, NEW_PANE } from './page_state.js';
import { chooseSelection } from './selection.js';
import { plural, setupName, appsOfLayout } from './text_rules.js';
import { readMark, writeMark, TRY_IT_DONE } from './marks.js';
import { appsSection } from './apps_cards.js';
import { focusByKey, findByKey } from './focus.js';
import { rowFocusKey } from './sidebar.js';

const APPLY_GIVE_UP_MS = 25000;
const APPLY_SHORTCUT = 'Ctrl+Alt+Shift+L';

export function applyLayout(name) {
  page.applying = name;
  view.draw();
  send('apply', { name });
  setTimeout(() => {
    if (page.applying === name) {
      page.applying = null;
      view.draw();
    }
  }, APPLY_GIVE_UP_MS);
}

function renameField(layout) {
  let done = false;
  const finish = commit => {
    if (done) return;
    done = true;
    page.renaming = false;
    const newName = field.value.trim();
    if (commit && newName && newName !== layout.name) {
      page.selection = newName;
      send('rename', { name: layout.name, newName });
      // Until the program's answer arrives, show the new name where the field was.
      field.replaceWith(el('h1', { class: 'title', text: newName }));
    } else {
      view.draw();
    }
  };
  const field = el('input', {
    class: 'title rename-field', value: layout.name, 'aria-label': 'Layout name', spellcheck: 'false',
    dataset: { focus: 'rename' },
    onkeydown: e => {
      if (e.key === 'Enter') {
        e.preventDefault();
        finish(true);
        focusByKey('more');
      } else if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        finish(false);
        focusByKey('more');
      }
    },
    onblur: () => finish(true),
  });
  return field;
}

function startRenaming() {
  page.menuOpen = false;
  page.confirmDelete = false;
  page.renaming = true;
  view.draw();
  const field = document.querySelector('.rename-field');
  field?.focus();
  field?.select();
}

// Opens the menu (or its confirmation) with the focus on its first control, or closes it and
// gives the focus back to the More button.
export function setMenu(open, confirm = false) {
  page.menuOpen = open;
  page.confirmDelete = open && confirm;
  view.draw();
  if (!open) focusByKey('more');
  else findByKey(confirm ? 'confirm:cancel' : 'menu:replace')?.focus();
}

// Arrow keys, Home and End walk the menu's items, round and round.
function menuKeys(e) {
  const items = [...e.currentTarget.querySelectorAll('[role=menuitem]')];
  const at = items.indexOf(document.activeElement);
  const moves = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 };
  if (!(e.key in moves) || !items.length) return;
  e.preventDefault();
  e.stopPropagation();
  const next = at < 0 && e.key === 'ArrowUp' ? items.length - 1 : moves[e.key];
  items[(next + items.length) % items.length].focus();
}

function menu(layout, currentCount) {
  if (page.confirmDelete) {
    return el('div', { class: 'menu confirm', role: 'dialog', 'aria-labelledby': 'confirm-title', 'aria-describedby': 'confirm-text' },
      el('div', { class: 'confirm-title', id: 'confirm-title', text: `Delete “${layout.name}”?` }),
      el('p', { class: 'confirm-text', id: 'confirm-text', text: 'Only the saved layout goes away. Your windows and apps stay exactly as they are.' }),
      el('div', { class: 'confirm-buttons' },
        el('button', {
          class: 'button', text: 'Cancel', dataset: { focus: 'confirm:cancel' },
          onclick: () => { setMenu(true); findByKey('menu:delete')?.focus(); },
        }),
        el('button', {
          class: 'button danger', text: 'Delete', dataset: { focus: 'confirm:delete' },
          onclick: () => {
            page.menuOpen = false;
            page.confirmDelete = false;
            // The selection moves on as it will once the layout is gone from the next state.
            const rest = { ...page.state, layouts: page.state.layouts.filter(l => l.name !== layout.name) };
            page.selection = chooseSelection(rest, null, NEW_PANE);
            send('delete', { name: layout.name });
            view.draw();
            // The focus goes to what is selected now.
            if (page.selection === NEW_PANE || !focusByKey(rowFocusKey(page.selection))) focusByKey('layout-name');
          },
        })));
  }
  return el('div', { class: 'menu', role: 'menu', 'aria-label': 'More', onkeydown: menuKeys },
    el('button', {
      class: 'menu-item', role: 'menuitem', dataset: { focus: 'menu:replace' },
      onclick: () => { setMenu(false); send('replace', { name: layout.name }); },
    }, icon('refresh'), el('span', { class: 'menu-text' },
      el('span', { text: 'Update from current windows' }),
      el('span', { class: 'menu-line', text: `Re-captures the ${plural(currentCount, 'window')} on this desktop` }))),
    el('button', { class: 'menu-item', role: 'menuitem', dataset: { focus: 'menu:rename' }, onclick: startRenaming },
      icon('pencil'), el('span', { class: 'menu-text', text: 'Rename' })),
    el('div', { class: 'menu-separator', role: 'separator' }),
    el('button', {
      class: 'menu-item danger', role: 'menuitem', dataset: { focus: 'menu:delete' },
      onclick: () => setMenu(true, true),
    }, icon('trash'), el('span', { class: 'menu-text', text: 'Delete Layout…' })));
}

function head(layout, state) {
  const windows = (layout.windows ?? []).length;
  const apps = appsOfLayout(layout.windows).length;
  const applying = page.applying === layout.name;
  const title = page.renaming
    ? renameField(layout)
    : el('h1', { class: 'title', text: layout.name, title: 'Double-click to rename', ondblclick: startRenaming });
  return [
    el('div', { class: 'head-top' }, icon('display'), el('span', { text: setupName(layout.screens) })),
    el('div', { class: 'head-row' },
      el('div', { class: 'title-block' },
        title,
        el('div', { class: 'subline' },
          el('span', { text: `${plural(windows, 'window')} · ${plural(apps, 'app')}` }),
          state.lastApplied === layout.name && el('span', { class: 'badge', text: 'Active' }))),
      el('div', { class: 'actions' },
        el('div', { class: 'menu-anchor' },
          el('button', {
            class: `round-button more${page.menuOpen ? ' pressed' : ''}`, title: 'More', 'aria-label': 'More',
            'aria-expanded': String(page.menuOpen), 'aria-haspopup': 'menu', dataset: { focus: 'more' },
            onclick: () => setMenu(!page.menuOpen),
          }, icon('more')),
          page.menuOpen && menu(layout, (state.current ?? []).length)),
        el('button', {
          // aria-disabled, not disabled: a focused Apply keeps the focus while it runs.
          class: 'button primary large apply', id: 'apply-button', 'aria-disabled': applying ? 'true' : null,
          dataset: { focus: 'apply' },
          onclick: () => { if (page.applying !== layout.name) applyLayout(layout.name); },
        }, applying
          ? [el('span', { class: 'spinner' }), el('span', { text: 'Arranging…' })]
          : [el('span', { text: 'Apply Layout' }), el('kbd', { class: 'hint', text: '↩' })]))),
  ];
}

function autoApplyRow(layout) {
  const several = (layout.screens ?? []).length > 1;
  const name = setupName(layout.screens);
  const when = several ? `Whenever ${name} are connected` : `Whenever only ${name} is connected`;
  const on = !!layout.autoApply;
  const toggle = el('button', {
    class: `switch${on ? ' on' : ''}`, role: 'switch', 'aria-checked': String(on), 'aria-label': 'Auto-apply',
    dataset: { focus: 'auto-apply' },
    onclick: () => {
      toggle.classList.toggle('on');
      toggle.setAttribute('aria-checked', String(toggle.classList.contains('on')));
      send('toggleAuto', { name: layout.name });
    },
  });
  return el('div', { class: 'auto-row', id: 'auto-row' },
    el('span', { class: 'bolt-tile' }, icon('bolt')),
    el('div', { class: 'auto-text' },
      el('div', { class: 'auto-title', text: 'Auto-apply' }),
      el('div', { class: 'auto-line', text: on ? `${when}, and when your PC wakes.` : 'Off. Applies only when you click Apply Layout.' })),
    toggle);
}

function banners(layout, state) {
  const out = [autoApplyRow(layout)];
  if (!layout.matchesCurrent) {
    out.push(el('div', { class: 'banner info' }, icon('info'),
      el('span', { text: `Saved for ${setupName(layout.screens)}. Windows for screens that aren’t connected go to your main screen.` })));
  }
  const layouts = state.layouts ?? [];
  if (readMark(TRY_IT_DONE) === null && layouts.length === 1 && layout.matchesCurrent) {
    const replug = (layout.screens ?? []).length > 1 && layout.autoApply;
    out.push(el('div', { class: 'banner tip' }, icon('bolt'),
      el('span', {
        text: replug
          ? 'Try it: unplug a screen, then plug it back in. Your windows come right back.'
          : `Try it: move a few windows around, then press ${APPLY_SHORTCUT}. They all go right back.`,
      }),
      el('button', { class: 'link', text: 'Got it', dataset: { focus: 'tip-got-it' }, onclick: () => { writeMark(TRY_IT_DONE, '1'); view.draw(); } })));
  }
  return out;
}

export function drawLayoutPane(regions, layout, state) {
  replaceChildren(regions.head, head(layout, state));
  replaceChildren(regions.banners, banners(layout, state));
  replaceChildren(regions.body, appsSection(layout));
}
