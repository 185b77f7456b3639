// What the page remembers between state documents, and the one way it talks to the program.

// The new-layout pane: a selection no layout name can equal.
export const NEW_PANE = Symbol('new layout pane');

export const page = {
  state: null, // the latest state document; nothing is drawn before the first
  selection: null, // a layout name or NEW_PANE
  menuOpen: false,
  confirmDelete: false,
  renaming: false,
  applying: null, // name of the layout whose Apply is under way
  typedName: '',
  nameTouched: false,
  order: [], // layout names in sidebar order, for the arrow keys
  focusedWindow: null, // position (from 1) of the window whose card and tile stay lit
  demoRunning: false,
  tour: null,
};

// The page's parts call each other through these, filled in by main.js (so modules need not
// import each other in a circle).
export const view = {
  draw() {},
  select() {},
  openDialog() {},
  startTour() {},
};

export function send(action, fields = {}) {
  window.ipc.postMessage(JSON.stringify({ action, ...fields }));
}

export function selectedLayout() {
  const layouts = page.state?.layouts ?? [];
  return page.selection === NEW_PANE ? null : layouts.find(l => l.name === page.selection) ?? null;
}
