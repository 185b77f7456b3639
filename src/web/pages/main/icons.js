// The page's small line icons, drawn as inline SVG (nothing is fetched).
const paths = {
  gear: 'M8 5.5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 0 0 0-5Z M8 1.5v1.6 M8 12.9v1.6 M1.5 8h1.6 M12.9 8h1.6 M3.4 3.4l1.1 1.1 M11.5 11.5l1.1 1.1 M3.4 12.6l1.1-1.1 M11.5 4.5l1.1-1.1',
  plus: 'M8 3v10 M3 8h10',
  bolt: 'M9 1.5 3.5 9H8l-1 5.5L12.5 7H8l1-5.5Z',
  display: 'M2 3h12v8H2z M6 14h4 M8 11v3',
  camera: 'M2 5h3l1.2-2h3.6L11 5h3v8H2z M8 6.5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 0 0 0-5Z',
  pencil: 'M10.5 2.5l3 3L6 13H3v-3z M9 4l3 3',
  trash: 'M3 4.5h10 M6.5 4.5V3h3v1.5 M4.5 4.5l.7 9h5.6l.7-9',
  info: 'M8 1.8a6.2 6.2 0 1 0 0 12.4A6.2 6.2 0 0 0 8 1.8Z M8 7.2v4 M8 4.9v.1',
  more: 'M3.5 8h.01 M8 8h.01 M12.5 8h.01',
  refresh: 'M13 8a5 5 0 1 1-1.5-3.6 M13 2.5v2.5h-2.5',
  check: 'M3.5 8.5l3 3 6-7',
  warn: 'M8 4.5v4.5 M8 11.5v.1',
  close: 'M4 4l8 8 M12 4l-8 8',
  sparkle: 'M8 1.5l1.5 4.9L14.5 8l-5 1.6L8 14.5l-1.5-4.9L1.5 8l5-1.6z',
  grip: 'M13 7l-6 6 M13 10.5L10.5 13',
  dl: 'M8 2.5v8 M4.5 7.5 8 11l3.5-3.5 M3 13.5h10',
};

export function icon(name, className = 'icon') {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('viewBox', '0 0 16 16');
  svg.setAttribute('class', className);
  svg.setAttribute('aria-hidden', 'true');
  const path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
  path.setAttribute('d', paths[name]);
  svg.append(path);
  return svg;
}
