// The page's keys, document-wide. Keys a focused control handles itself (a button's Enter, a
// tile's arrows, the menu's arrows) are left to it.
import { isTextField } from './dom.js';
import { page, view, send, NEW_PANE, selectedLayout } from './page_state.js';
import { applyLayout, setMenu } from './layout_pane.js';
import { focusByKey, findByKey } from './focus.js';
import { rowFocusKey } from './sidebar.js';

// A focused control: Enter is its own, not the page's.
const CONTROL = 'button, a[href], input, select, textarea, [role=switch], [role=button], [tabindex]';

function step(by) {
  const order = page.order;
  if (!order.length) return;
  const at = order.indexOf(page.selection);
  const next = at < 0 ? 0 : Math.min(Math.max(at + by, 0), order.length - 1);
  // On a sidebar row the focus walks with the selection.
  const onRow = document.activeElement?.classList?.contains('layout-row');
  view.select(order[next]);
  if (onRow) focusByKey(rowFocusKey(order[next]));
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
  } else if (e.key === 'Enter' && !e.target.closest?.(CONTROL)) {
    const layout = selectedLayout();
    if (layout && page.applying !== layout.name) {
      e.preventDefault();
      applyLayout(layout.name);
    }
  }
}
