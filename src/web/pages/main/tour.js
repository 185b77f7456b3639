// The quick tour: three or four steps, each a spotlight on one part of the page and a card
// that says what it is.
import { el } from './dom.js';
import { page, send, selectedLayout } from './page_state.js';
import { TOUR, spotlightRect, cardPosition } from './tour_placement.js';
import { focusByKey } from './focus.js';

function stepsFor(layoutSelected) {
  const connected = { target: '.group.connected', text: 'These are the screens connected right now.' };
  if (!layoutSelected) {
    return [
      connected,
      { target: '.stage', text: 'These are your windows, just as they are. Arrange them how you like.' },
      { target: '#save-button', text: 'Save them as a layout. Whenever these screens connect again, every window goes right back.' },
    ];
  }
  return [
    connected,
    { target: '.stage', text: 'This is the layout. Drag a window here to fine-tune it.' },
    { target: '#auto-row', text: 'With this on, it puts your windows back by itself whenever these screens connect.' },
    { target: '#apply-button', text: 'Or apply it yourself, any time.' },
  ];
}

let layer = null;

export function tourRunning() {
  return page.tour !== null;
}

let layersChanged = () => {};

// Called when the tour starts or ends (the page makes what lies behind unreachable).
export function onTourChanged(callback) {
  layersChanged = callback;
}

export function tourCard() {
  return layer?.querySelector('.tour-card') ?? null;
}

export function startTour(tourLayer) {
  layer = tourLayer;
  page.tour = { steps: stepsFor(selectedLayout() !== null), step: 0 };
  layer.replaceChildren(
    el('div', { class: 'tour-spotlight', 'aria-hidden': 'true' }),
    el('div', {
      class: 'tour-card', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Quick tour',
      'aria-describedby': 'tour-text', tabindex: '-1',
    }));
  layersChanged();
  drawTour(true);
  tourCard()?.focus({ preventScroll: true });
}

// Ends the tour; the focus goes back to Settings, where the tour was started.
export function endTour() {
  if (!page.tour) return;
  page.tour = null;
  layer?.replaceChildren();
  layersChanged();
  if (page.state) page.state.tourDone = true;
  send('tourDone');
  focusByKey('open-settings');
}

function next() {
  if (!page.tour) return;
  page.tour.step += 1;
  if (page.tour.step >= page.tour.steps.length) endTour();
  else drawTour(true);
}

// Draws the current step where its target is now (after a redraw or a resize too).
export function drawTour(newStep = false) {
  const tour = page.tour;
  if (!tour) return;
  const { steps, step } = tour;
  const target = document.querySelector(steps[step].target);
  if (!target) {
    endTour();
    return;
  }
  if (newStep) target.scrollIntoView({ block: 'nearest' });
  const r = target.getBoundingClientRect();
  const rect = { x: r.left, y: r.top, w: r.width, h: r.height };
  const spotlight = layer.querySelector('.tour-spotlight');
  const card = layer.querySelector('.tour-card');
  const spot = spotlightRect(rect);
  Object.assign(spotlight.style, { left: `${spot.x}px`, top: `${spot.y}px`, width: `${spot.w}px`, height: `${spot.h}px` });
  const last = step === steps.length - 1;
  if (newStep) {
    const forward = el('button', { class: 'button primary', text: last ? 'Got it' : 'Next', onclick: last ? endTour : next });
    card.replaceChildren(
      el('div', { class: 'tour-count', text: `10-second tour · ${step + 1} of ${steps.length}` }),
      el('p', { class: 'tour-text', id: 'tour-text', text: steps[step].text }),
      el('div', { class: 'tour-buttons' }, !last && el('button', { class: 'button', text: 'Skip', onclick: endTour }), forward));
    setTimeout(() => { if (forward.isConnected) forward.focus({ preventScroll: true }); }, 50);
  }
  card.style.width = `${TOUR.cardWidth}px`;
  const position = cardPosition(rect, { w: TOUR.cardWidth, h: card.offsetHeight }, { w: window.innerWidth, h: window.innerHeight });
  card.style.left = `${position.left}px`;
  card.style.top = `${position.top}px`;
}
