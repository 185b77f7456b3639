// Drawing by key: the next picture reuses the elements of the last one, so they glide to their
// new places; new ones fade in, and ones no longer there fade out and go 320 ms later.
// Timers, not animation frames: frames stop while the window is covered.
const ENTER_MS = 30;
const LEAVE_MS = 320;

// items: [{ key, className, rect: {x, y, w, h}, z, signature, fill(element) }]
// The first picture of a container appears at once when `fadeIn` is false (a thumbnail drawn as
// it scrolls into view has nothing to change from).
export function reconcile(container, items, { fadeIn = true } = {}) {
  const fade = fadeIn || container.keyed !== undefined;
  const keyed = container.keyed ?? (container.keyed = new Map());
  const wanted = new Set(items.map(i => i.key));
  for (const [key, node] of keyed) {
    if (wanted.has(key) || node.leaving) continue;
    node.leaving = setTimeout(() => {
      node.remove();
      keyed.delete(key);
    }, LEAVE_MS);
    node.classList.add('leaving');
    node.inert = true; // what is fading out can no longer be focused or clicked
  }
  for (const item of items) {
    let node = keyed.get(item.key);
    if (node && node.leaving) {
      clearTimeout(node.leaving);
      node.leaving = null;
      node.classList.remove('leaving');
      node.inert = false;
    }
    if (!node) {
      node = document.createElement('div');
      keyed.set(item.key, node);
      container.append(node);
      if (fade) {
        node.classList.add('entering');
        setTimeout(() => node.classList.remove('entering'), ENTER_MS);
      }
    }
    node.dataset.key = item.key;
    node.className = [item.className, node.classList.contains('entering') && 'entering',
      node.classList.contains('dragged') && 'dragged'].filter(Boolean).join(' ');
    if (item.rect && !node.classList.contains('dragged')) place(node, item.rect);
    if (item.z !== undefined) node.style.zIndex = String(item.z);
    if (node.signature !== item.signature) {
      node.signature = item.signature;
      node.replaceChildren();
      item.fill?.(node);
    }
  }
}

export function place(node, rect) {
  node.style.left = `${rect.x}px`;
  node.style.top = `${rect.y}px`;
  node.style.width = `${rect.w}px`;
  node.style.height = `${rect.h}px`;
}

export function clearKeyed(container) {
  for (const node of container.keyed?.values() ?? []) clearTimeout(node.leaving);
  container.keyed = new Map();
  container.replaceChildren();
}
