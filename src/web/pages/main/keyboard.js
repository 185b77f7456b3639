// The page's keys, document-wide.
import { isTextField } from './dom.js';
import { page, view, send, NEW_PANE, selectedLayout } from './page_state.js';
import { applyLayout } from './layout_pane.js';

function step(by) {
  const order = page.order;
  if (!order.length) return;
  const at = order.indexOf(page.selection);
  const next = at < 0 ? 0 : Math.min(Math.max(at + by, 0), order.length - 1);
  view.select(order[next]);
}

export function handleKey(e, { tourRunning, endTour, dialogOpen, closeDialog }) {
  const inField = isTextField(e.target);
  if (e.key === 'Escape') {
    if (tourRunning()) endTour();
    else if (dialogOpen()) closeDialog();
    else if (page.menuOpen || page.renaming) {
      page.menuOpen = false;
      page.confirmDelete = false;
      page.renaming = false;
      view.draw();
    } else if (!inField) send('close');
    else return;
    e.preventDefault();
    return;
  }
  if (!page.state) return;
  if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'n') {
    e.preventDefault();
    view.select(NEW_PANE);
    return;
  }
  // Keys below belong to the page itself, not to a field, a button or what lies over it.
  if (inField || tourRunning() || dialogOpen() || e.ctrlKey || e.altKey || e.metaKey) return;
  if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    step(e.key === 'ArrowDown' ? 1 : -1);
  } else if (e.key === 'Enter' && !e.target.closest?.('button:not(.layout-row), a, [role=switch]')) {
    const layout = selectedLayout();
    if (layout && page.applying !== layout.name) {
      e.preventDefault();
      applyLayout(layout.name);
    }
  }
}
