// The toast's marks: the kind's white symbol on a tile, or the apps' icons with a small badge.
const svgNS = 'http://www.w3.org/2000/svg';
const kinds = ['ok', 'warn', 'undo', 'info'];
const mostIcons = 5;

// Shapes on an 18 x 18 grid: tick, exclamation, put-back arrow, i.
const symbolShapes = {
  ok: [['path', { d: 'M4.8 9.4 7.6 12.2 13.2 6.2' }]],
  warn: [['path', { d: 'M9 4.4v5.8' }], ['circle', { class: 'dot', cx: 9, cy: 13.4, r: 1.3 }]],
  undo: [['path', { d: 'M7.2 4.6 4.2 7.6l3 3' }], ['path', { d: 'M4.6 7.6H11a3 3 0 0 1 0 6H8.6' }]],
  info: [['circle', { class: 'dot', cx: 9, cy: 4.8, r: 1.3 }], ['path', { d: 'M9 8.2v5.6' }]],
};

export function kindOf(kind) {
  return kinds.includes(kind) ? kind : 'ok';
}

export function svg(viewBox, className, shapes) {
  const root = document.createElementNS(svgNS, 'svg');
  root.setAttribute('viewBox', viewBox);
  root.setAttribute('aria-hidden', 'true');
  if (className) root.setAttribute('class', className);
  for (const [tag, attributes] of shapes) {
    const shape = document.createElementNS(svgNS, tag);
    for (const [name, value] of Object.entries(attributes)) shape.setAttribute(name, String(value));
    root.append(shape);
  }
  return root;
}

function symbol(kind) {
  return svg('0 0 18 18', 'symbol', symbolShapes[kind]);
}

function iconImage(address, n) {
  const image = document.createElement('img');
  image.className = 'icon';
  image.alt = '';
  image.draggable = false;
  image.style.setProperty('--n', n);
  // An icon that fails to load keeps its place, empty.
  image.addEventListener('error', () => image.classList.add('broken'));
  image.src = address;
  return image;
}

export function buildMark(kind, icons) {
  const addresses = Array.isArray(icons) ? icons.filter(a => typeof a === 'string') : [];
  if (addresses.length === 0) {
    const tile = document.createElement('div');
    tile.className = 'tile';
    tile.append(symbol(kind));
    return tile;
  }
  const row = document.createElement('div');
  row.className = 'icons';
  const shown = addresses.length > mostIcons ? addresses.slice(0, mostIcons - 1) : addresses;
  shown.forEach((address, n) => row.append(iconImage(address, n)));
  if (shown.length < addresses.length) {
    const chip = document.createElement('div');
    chip.className = 'chip';
    chip.style.setProperty('--n', shown.length);
    chip.textContent = `+${addresses.length - shown.length}`;
    row.append(chip);
  }
  const badge = document.createElement('div');
  badge.className = 'badge';
  badge.append(symbol(kind));
  row.append(badge);
  return row;
}
