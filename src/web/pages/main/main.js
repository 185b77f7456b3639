// The main page: draws each state document the program pushes and sends the user's actions
// back. Nothing is drawn before the first document.
import { el, replay } from './dom.js';
import { page, view, NEW_PANE, selectedLayout, send } from './page_state.js';
import { chooseSelection } from './selection.js';
import { drawSidebar } from './sidebar.js';
import { drawLayoutPane } from './layout_pane.js';
import { drawNewPane } from './new_layout_pane.js';
import { drawStage } from './stage.js';
import { stageSize, fittedStageHeight } from './stage_geometry.js';
import { enableEditing } from './stage_editing.js';
import { enableKeyboardEditing } from './stage_keys.js';
import { keepingFocus, keepTabInside, inertBehind } from './focus.js';
import { linkStageToCards } from './apps_cards.js';
import { showPageToast } from './in_page_toast.js';
import { handleKey } from './keyboard.js';
import { showDialog, closeDialog, dialogOpen, dialogCard, refreshDialog, onDialogsChanged } from './dialog_frame.js';
import { settingsDialog } from './settings_dialog.js';
import { whatsNewDialog } from './whats_new_dialog.js';
import { updateDialog } from './update_dialog.js';
import { drawFirstRun, firstRunCard } from './first_run.js';
import { startTour, endTour, drawTour, tourRunning, tourCard, onTourChanged } from './tour.js';

const regions = {
  sidebar: document.getElementById('sidebar'),
  pane: document.getElementById('pane'),
  head: document.getElementById('head'),
  banners: document.getElementById('banners'),
  stageWrap: document.getElementById('stage-wrap'),
  body: document.getElementById('body'),
  toast: document.getElementById('toast-layer'),
  overlay: document.getElementById('overlay-layer'),
  dialogs: document.getElementById('dialog-layer'),
  tour: document.getElementById('tour-layer'),
};
const stage = el('div', { class: 'stage' });
regions.stageWrap.append(stage);

function moveWindow(position, box, unit) {
  const layout = selectedLayout();
  const window = layout?.windows?.[position - 1];
  if (!window) return;
  // The page's copy changes now; the next state document replaces it.
  window.screen = box.uuid;
  window.screenName = box.name;
  window.unit = unit;
  keepingFocus(drawCurrentStage);
  send('moveWindow', { name: layout.name, index: position, screen: box.uuid, unit });
}

function removeWindow(position) {
  const layout = selectedLayout();
  if (layout) send('removeWindow', { name: layout.name, index: position });
}

function drawCurrentStage() {
  const state = page.state;
  const layout = selectedLayout();
  // The pane's padding is 40 px, less in a small window: the stage takes the width inside it.
  const pad = getComputedStyle(regions.pane);
  const inner = regions.pane.clientWidth - parseFloat(pad.paddingLeft) - parseFloat(pad.paddingRight);
  const { width, height: most } = stageSize(inner + 80);
  const screens = layout ? layout.screens : state.screens;
  const height = fittedStageHeight(screens, width, most);
  drawStage(stage, layout
    ? { screens, windows: layout.windows, editable: true, width, height, onRemove: removeWindow }
    : { screens, windows: state.current, editable: false, width, height });
  for (const tile of stage.querySelectorAll('.tile')) {
    tile.classList.toggle('lit', Number(tile.dataset.position) === page.focusedWindow);
  }
}

// What lies over the page and has the keyboard: the tour, else a dialog, else the first-run
// card; everything under it is out of reach.
function topCard() {
  if (tourRunning()) return tourCard();
  if (dialogOpen()) return dialogCard();
  return firstRunCard();
}

function layersChanged() {
  const card = topCard();
  inertBehind(card ? card.closest('body > *') : null);
}

function draw() {
  const state = page.state;
  if (!state) return;
  keepingFocus(() => {
    drawSidebar(regions.sidebar, state);
    drawFirstRun(regions.overlay, state);
    const layout = selectedLayout();
    if (layout) drawLayoutPane(regions, layout, state);
    else drawNewPane(regions, state);
    drawCurrentStage();
  });
  drawTour();
  layersChanged();
}

const dialogs = { settings: settingsDialog, whatsNew: whatsNewDialog, update: updateDialog };

function openDialog(kind) {
  const dialog = dialogs[kind]?.();
  if (dialog) showDialog(regions.dialogs, dialog);
}

function select(target) {
  if (page.selection === target) return;
  page.menuOpen = false;
  page.confirmDelete = false;
  page.renaming = false;
  page.focusedWindow = null;
  page.selection = target;
  draw();
  replay(regions.head, 'fade-in');
  replay(regions.body, 'fade-in');
  if (target === NEW_PANE) {
    const field = document.getElementById('layout-name');
    field?.focus();
    field?.select();
  }
}

function notify({ text, kind, silent }) {
  if (kind === 'warn') page.demoRunning = false;
  if (kind === 'applied' || kind === 'warn') {
    page.applying = null;
    draw();
  }
  if (silent !== true) showPageToast(regions.toast, text, kind);
}

Object.assign(view, { draw, select, openDialog, startTour: () => startTour(regions.tour) });

window.brimletReceive = message => {
  switch (message?.type) {
    case 'state':
      page.state = message.state;
      page.selection = chooseSelection(page.state, page.selection, NEW_PANE);
      draw();
      refreshDialog();
      break;
    case 'notify':
      notify(message);
      break;
    case 'show':
      if (message.pane === 'new') select(NEW_PANE);
      else if (message.pane === 'update') view.openDialog('update');
      break;
  }
};

document.addEventListener('keydown', e => {
  // The open menu keeps Tab too, while the focus is in it.
  const card = topCard() ?? document.activeElement?.closest?.('.menu');
  if (e.key === 'Tab' && card) keepTabInside(card, e);
  else handleKey(e, { tourRunning, endTour, dialogOpen, closeDialog, firstRunShown: () => firstRunCard() !== null });
});
onDialogsChanged(layersChanged);
onTourChanged(layersChanged);

// A click anywhere outside the layout menu closes it.
document.addEventListener('click', e => {
  if (page.menuOpen && !e.target.closest?.('.menu-anchor')) {
    page.menuOpen = false;
    page.confirmDelete = false;
    draw();
  }
});

let resizeTimer = null;
window.addEventListener('resize', () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(draw, 50);
});

enableEditing(stage, moveWindow);
enableKeyboardEditing(stage, moveWindow);
linkStageToCards(stage);
send('ready');
