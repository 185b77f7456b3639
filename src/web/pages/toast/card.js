// One toast card, built from a description the program sent. Every text goes in as text.
import { buildMark, kindOf, svg } from './marks.js';

const SHORTCUT = 'Ctrl+Alt+Shift+Z';

// The countdown ring's circumference: radius 10.
export const ringLength = 62.83;

const arrows = {
  undo: 'M10.2 8.6 7.8 11l2.4 2.4M8.2 11h5a2.4 2.4 0 0 1 0 4.8h-1.4',
  redo: 'M13.8 8.6 16.2 11l-2.4 2.4M15.8 11h-5a2.4 2.4 0 0 0 0 4.8h1.4',
};

function textLine(className, text, tag = 'div') {
  const line = document.createElement(tag);
  line.className = className;
  line.textContent = text;
  return line;
}

function actionButton(action, onPress) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'action';
  const ring = svg('0 0 24 24', 'ring', [
    ['circle', { class: 'track', cx: 12, cy: 12, r: 10 }],
    ['circle', { class: 'left', cx: 12, cy: 12, r: 10, 'stroke-dasharray': ringLength, 'stroke-dashoffset': 0 }],
    ['path', { class: 'arrow', d: arrows[action] }],
  ]);
  const label = document.createElement('span');
  label.textContent = action === 'redo' ? 'Redo' : 'Undo';
  // The toast never takes the focus, so the program presses this button for a global shortcut;
  // its name says which, after the visible word.
  button.setAttribute('aria-label', `${label.textContent} (${SHORTCUT})`);
  button.setAttribute('aria-keyshortcuts', 'Control+Alt+Shift+Z');
  button.append(ring, label);
  button.addEventListener('click', onPress);
  return { button, ring: ring.querySelector('.left') };
}

function closeButton(onClose) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'close';
  button.setAttribute('aria-label', 'Dismiss');
  button.title = 'Dismiss';
  button.append(svg('0 0 10 10', '', [['path', { d: 'M1.5 1.5l7 7M8.5 1.5l-7 7' }]]));
  button.addEventListener('click', onClose);
  return button;
}

// { card, action, seconds, button, ring }; button and ring only for "undo" and "redo".
export function buildCard(description, { onPress, onClose }) {
  const d = description !== null && typeof description === 'object' ? description : {};
  const kind = kindOf(d.kind);
  const action = d.action === 'undo' || d.action === 'redo' ? d.action : null;
  const card = document.createElement('div');
  card.className = `card kind-${kind}`;
  card.dataset.kind = kind;

  const text = document.createElement('div');
  text.className = 'text';
  // The title is the page's heading: what a screen reader lists for the toast.
  text.append(textLine('title', typeof d.title === 'string' ? d.title : '', 'h1'));
  if (typeof d.sub === 'string' && d.sub !== '') text.append(textLine('sub', d.sub));
  card.append(buildMark(kind, d.icons), text);

  const built = { card, action, seconds: d.seconds, button: null, ring: null };
  if (action) {
    const divider = document.createElement('div');
    divider.className = 'divider';
    const { button, ring } = actionButton(action, onPress);
    card.append(divider, button);
    built.button = button;
    built.ring = ring;
  } else {
    card.classList.add('plain');
  }
  card.append(closeButton(onClose));
  return built;
}
