// Building page elements. Every text goes in as text (never as HTML): layout names, window
// titles and app names come from outside the page.

export function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key === 'title') node.title = value;
    else if (key === 'style') {
      for (const [name, v] of Object.entries(value)) {
        if (name.startsWith('--')) node.style.setProperty(name, v);
        else node.style[name] = v;
      }
    }
    else if (key === 'dataset') Object.assign(node.dataset, value);
    else if (key.startsWith('on')) node.addEventListener(key.slice(2).toLowerCase(), value);
    else if (key in node && typeof value !== 'string') node[key] = value;
    else node.setAttribute(key, value === true ? '' : value);
  }
  append(node, children);
  return node;
}

function append(node, children) {
  for (const child of children.flat(Infinity)) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
}

export function replaceChildren(node, ...children) {
  node.replaceChildren();
  append(node, children);
}

// "/icon/" + the identity encoded as a URI component, the address the page server answers.
export function iconAddress(id) {
  return '/icon/' + encodeURIComponent(String(id ?? ''));
}

// An app icon; one that cannot be loaded leaves an empty space of its size.
export function appIcon(id, className = 'app-icon') {
  const img = el('img', { class: className, src: iconAddress(id), alt: '', draggable: 'false' });
  img.addEventListener('error', () => { img.style.visibility = 'hidden'; });
  return img;
}

export function isTextField(node) {
  return node instanceof HTMLElement && (node.matches('input, textarea') || node.isContentEditable);
}

// Restarts a CSS animation class on an element (used for the selection fade).
export function replay(node, className) {
  node.classList.remove(className);
  void node.offsetWidth;
  node.classList.add(className);
}

// A timer that calls back after ms; a new start replaces the old one.
export function restartableTimer(callback) {
  let handle = null;
  return {
    start(ms) {
      clearTimeout(handle);
      handle = setTimeout(() => { handle = null; callback(); }, ms);
    },
    stop() {
      clearTimeout(handle);
      handle = null;
    },
  };
}
