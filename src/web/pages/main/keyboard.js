// The page's keys, document-wide. Keys a focused control handles itself (a button's Enter, a
// tile's arrows, the menu's arrows) are left to it.
import { isTextField } from './dom.js';
import { page, view, send, NEW_PANE, selectedLayout } from './page_state.js';
import { applyLayout, setMenu } from './layout_pane.js';
import { focusByKey, findByKey } from './focus.js';
import { rowFocusKey } from './sidebar.js';

// A focused control: Enter is its own, not the page's.
const CONTROL = 'button, a[href], input, select, textarea, [role=switch], [role=button], [tabindex]';

const onRow = () => !!document.activeElement?.classList?.contains('layout-row');

// Selects the layout at `index` in sidebar order; on a sidebar row the focus goes with it (the
// row is drawn and scrolled to even when it was far out of view).
function go(index) {
  const order = page.order;
  if (!order.length) return;
  const name = order[Math.min(Math.max(index, 0), order.length - 1)];
  const focusRow = onRow();
  view.select(name);
  if (!focusRow) return;
  focusByKey(rowFocusKey(name));
  // The redraw may have given the focus back to this very row, and focusing it again scrolls nothing.
  document.activeElement?.scrollIntoView({ block: 'nearest' });
}

function step(by) {
  const at = page.order.indexOf(page.selection);
  go(at < 0 ? 0 : at + by);
}

export function handleKey(e, { tourRunning, endTour, dialogOpen, closeDialog, firstRunShown }) {
  const inField = isTextField(e.target);
  if (e.key === 'Escape') {
    if (tourRunning()) endTour();
    else if (dialogOpen()) closeDialog();
    else if (page.menuOpen) setMenu(false);
    else if (page.renaming) {
      page.renaming = false;
      view.draw();
    } else if (!inField || firstRunShown()) send('close'); // the first-run card waits for the next opening
    else return;
    e.preventDefault();
    return;
  }
  if (!page.state || e.defaultPrevented) return;
  // Nothing reaches the page while something lies over it.
  if (tourRunning() || dialogOpen() || firstRunShown()) return;
  if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'n') {
    e.preventDefault();
    view.select(NEW_PANE);
    return;
  }
  // Keys below belong to the page itself, not to a field.
  if (inField || e.ctrlKey || e.altKey || e.metaKey) return;
  if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    // With the menu open the arrows go into it, not to the layout behind it.
    if (page.menuOpen) findByKey(e.key === 'ArrowDown' ? 'menu:replace' : 'menu:delete')?.focus();
    else step(e.key === 'ArrowDown' ? 1 : -1);
  } else if ((e.key === 'Home' || e.key === 'End') && onRow()) {
    // On a sidebar row, as in a list: the first or the last layout.
    e.preventDefault();
    go(e.key === 'Home' ? 0 : page.order.length - 1);
  } else if (e.key === 'Enter' && !e.target.closest?.(CONTROL)) {
    const layout = selectedLayout();
    if (layout && page.applying !== layout.name) {
      e.preventDefault();
      applyLayout(layout.name);
    }
  }
}
