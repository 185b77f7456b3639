// Settings: start at login, automatic updates, the shortcut, the tour and the version.
import { el } from './dom.js';
import { page, send, view } from './page_state.js';
import { closeDialog } from './dialog_frame.js';

function row(label, control, line) {
  return el('div', { class: 'settings-row' },
    el('div', { class: 'settings-text' }, el('div', { text: label }), line && el('div', { class: 'settings-line', text: line })),
    control);
}

// A switch flips its look at once; the next state document confirms it.
function settingSwitch(label, action, on) {
  const button = el('button', {
    class: `switch${on ? ' on' : ''}`, role: 'switch', 'aria-checked': String(on), 'aria-label': label,
    dataset: { setting: action },
    onclick: () => {
      button.classList.toggle('on');
      button.setAttribute('aria-checked', String(button.classList.contains('on')));
      send(action);
    },
  });
  return button;
}

function settingValues(state) {
  return { toggleLogin: state?.launchAtLogin === true, toggleAutoUpdate: state?.update?.automatic !== false };
}

export function settingsDialog() {
  const state = page.state;
  const values = settingValues(state);
  return {
    kind: 'settings',
    label: 'Settings',
    content: [
      el('h2', { class: 'dialog-title', text: 'Settings' }),
      el('div', { class: 'settings-group' },
        row('Start at login', settingSwitch('Start at login', 'toggleLogin', values.toggleLogin)),
        row('Install updates automatically', settingSwitch('Install updates automatically', 'toggleAutoUpdate', values.toggleAutoUpdate),
          'While this window is closed'),
        row('Show or hide this window', el('kbd', { class: 'key-label', text: 'Ctrl+Alt+Shift+M' })),
        row('Quick tour', el('button', {
          class: 'link', text: 'Show me',
          onclick: () => { closeDialog(); view.startTour(); },
        }))),
      el('div', { class: 'settings-group' },
        row(`Version ${state?.update?.current ?? ''}`, el('button', {
          class: 'link', text: 'Check for updates',
          onclick: () => { closeDialog(); send('checkUpdate'); },
        }))),
      el('div', { class: 'dialog-buttons' }, el('button', { class: 'button primary', text: 'Done', onclick: closeDialog })),
    ],
    refresh: card => {
      const now = settingValues(page.state);
      for (const button of card.querySelectorAll('[data-setting]')) {
        const on = now[button.dataset.setting];
        button.classList.toggle('on', on);
        button.setAttribute('aria-checked', String(on));
      }
    },
  };
}
