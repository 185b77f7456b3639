// The first-run card: over the whole window until the program says the demonstration was seen.
// It shows the user's own screens and windows gathering and gliding back, and "Show me" has
// Brimlet do it for real.
import { el, appIcon, replaceChildren } from './dom.js';
import { page, send } from './page_state.js';
import { friendlyScreenName } from './text_rules.js';
import { pictureLayout } from './first_run_picture.js';
import { findByKey, tabStops } from './focus.js';

const STEP_S = 0.09;

function picture(state) {
  const layout = pictureLayout(state.screens, state.current);
  const px = v => `${v}px`;
  return el('div', { class: 'demo-picture', style: { width: px(layout.width), height: px(layout.height) } },
    layout.screens.map(s => el('div', { class: 'demo-screen', style: { left: px(s.x), top: px(s.y), width: px(s.w), height: px(s.h) } })),
    layout.screens.map(s => el('div', {
      class: 'demo-label', text: friendlyScreenName(s.name),
      style: { left: px(s.x), top: px(s.y + s.h + 6), width: px(s.w) },
    })),
    layout.windows.map((w, i) => {
      const img = appIcon(w.window.bundleID, 'demo-icon');
      img.style.width = img.style.height = px(w.icon);
      img.addEventListener('error', () => img.remove());
      return el('div', {
        class: 'demo-window',
        style: {
          left: px(w.rect.x), top: px(w.rect.y), width: px(w.rect.w), height: px(w.rect.h),
          '--gather-x': px(w.gather.x), '--gather-y': px(w.gather.y), animationDelay: `${(i * STEP_S).toFixed(2)}s`,
        },
      }, img);
    }));
}

function button(state) {
  if (!(state.current ?? []).length) return null;
  return el('button', {
    // aria-disabled, not disabled: the focused button keeps the focus while the demonstration runs.
    class: 'button primary large demo-button', 'aria-disabled': page.demoRunning ? 'true' : null,
    dataset: { focus: 'show-me' },
    onclick: () => {
      if (page.demoRunning) return;
      page.demoRunning = true;
      drawFirstRun(document.getElementById('overlay-layer'), page.state);
      findByKey('show-me')?.focus();
      send('firstRun', { name: String(page.state.suggestedName ?? '') });
    },
  }, page.demoRunning ? [el('span', { class: 'spinner' }), el('span', { text: 'Watch your windows…' })] : 'Show me');
}

export function firstRunCard() {
  return document.querySelector('#overlay-layer .first-run-card');
}

export function drawFirstRun(layer, state) {
  if (state.demoDone !== false) {
    layer.replaceChildren();
    return;
  }
  let overlay = layer.querySelector('.first-run');
  const opening = !overlay;
  if (opening) {
    overlay = el('div', { class: 'first-run' },
      el('div', { class: 'first-run-card', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Welcome to Brimlet', tabindex: '-1' },
        el('div', { class: 'demo-frame', 'aria-hidden': 'true' }), el('h1', { class: 'first-run-title' }), el('div', { class: 'first-run-action' })));
    layer.append(overlay);
  }
  // The picture is drawn again only when the desktop changed, so the loop runs on undisturbed.
  const signature = JSON.stringify([state.screens, state.current]);
  const frame = overlay.querySelector('.demo-frame');
  if (frame.signature !== signature) {
    frame.signature = signature;
    replaceChildren(frame, picture(state));
  }
  const hasWindows = (state.current ?? []).length > 0;
  overlay.querySelector('.first-run-title').textContent = hasWindows ? 'Your windows, parked.' : 'Open the apps you use';
  replaceChildren(overlay.querySelector('.first-run-action'), button(state));
  // The card takes the focus when it appears: the page behind is out of reach while it is up.
  if (opening) {
    const card = overlay.querySelector('.first-run-card');
    (tabStops(card)[0] ?? card).focus({ preventScroll: true });
  }
}
