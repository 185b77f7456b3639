// "Apps": one card per window of the layout, an app's windows side by side, each app with its
// "Open if closed" switch.
import { el, appIcon } from './dom.js';
import { page, send } from './page_state.js';
import { appsOfLayout, isBrowserApp, shortTitle } from './text_rules.js';

// Lights a window's card and its stage tile together (pointing, or the focused window).
export function lightWindow(position, on) {
  for (const node of document.querySelectorAll(`[data-position="${position}"]`)) {
    node.classList.toggle('lit', on || page.focusedWindow === position);
  }
}

function launchSwitch(layoutName, app, k) {
  const on = app.windows[0].window.launch !== false;
  const name = app.name;
  const several = app.windows.length > 1;
  const button = el('button', {
    class: `switch small${on ? ' on' : ''}`, role: 'switch', 'aria-checked': String(on),
    // The visible words first, then which app: each switch has a name of its own.
    'aria-label': `Open if closed: ${name}${several ? `, ${k} of ${app.windows.length}` : ''}`,
    dataset: { focus: `launch:${app.bundleID}#${k}` },
    onclick: e => {
      e.stopPropagation();
      button.classList.toggle('on');
      button.setAttribute('aria-checked', String(button.classList.contains('on')));
      send('toggleLaunch', { name: layoutName, bundleID: app.bundleID });
    },
  });
  return el('label', {
    class: `launch${on ? '' : ' off'}`,
    title: on ? `If ${name} isn’t running when this layout applies, Brimlet opens it.` : `${name} is only moved if it’s already open.`,
    onclick: e => e.stopPropagation(),
  }, el('span', { text: 'Open if closed' }), button);
}

function windowCard(layoutName, app, entry, k) {
  const several = app.windows.length > 1;
  const browser = isBrowserApp(app.bundleID);
  const title = browser ? '' : shortTitle(entry.window.title, app.name);
  const second = title || (several ? `Window ${k}` : 'Window');
  const on = app.windows[0].window.launch !== false;
  const position = entry.position;
  const card = el('div', {
    class: `app-card${on ? '' : ' launch-off'}${page.focusedWindow === position ? ' lit' : ''}`,
    title: browser ? null : entry.window.title || null,
    dataset: { position: String(position) },
    onmouseenter: () => lightWindow(position, true),
    onmouseleave: () => lightWindow(position, false),
    onclick: () => {
      page.focusedWindow = page.focusedWindow === position ? null : position;
      for (const node of document.querySelectorAll('[data-position]')) {
        node.classList.toggle('lit', Number(node.dataset.position) === page.focusedWindow);
      }
    },
  },
  el('div', { class: 'card-top' },
    appIcon(app.bundleID, 'card-icon'),
    several && el('span', { class: 'card-count', text: `${k} of ${app.windows.length}` })),
  el('div', { class: 'card-app', text: app.name }),
  // The title and the switch share the card's last line while the switch is on (see pane.css).
  el('div', { class: 'card-foot' },
    el('div', { class: 'card-title', text: second }),
    launchSwitch(layoutName, app, k)));
  return card;
}

export function appsSection(layout) {
  const apps = appsOfLayout(layout.windows);
  if (!apps.length) return null;
  return el('section', { class: 'apps' },
    el('h2', { class: 'section-title', text: 'Apps' }),
    el('div', { class: 'app-grid' }, apps.map(app => {
      const cards = app.windows.map((entry, i) => windowCard(layout.name, app, entry, i + 1));
      return app.windows.length > 1 ? el('div', { class: 'app-frame' }, cards) : cards;
    })));
}

// Pointing at a stage tile lights its card.
export function linkStageToCards(stage) {
  if (stage.cardsLinked) return;
  stage.cardsLinked = true;
  stage.addEventListener('pointerover', e => {
    const tile = e.target.closest?.('.tile');
    if (tile) lightWindow(Number(tile.dataset.position), true);
  });
  stage.addEventListener('pointerout', e => {
    const tile = e.target.closest?.('.tile');
    if (tile && !tile.contains(e.relatedTarget)) lightWindow(Number(tile.dataset.position), false);
  });
}
