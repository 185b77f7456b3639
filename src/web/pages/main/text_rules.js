// How the page words things: counts, screen names, setup names, window titles, browsers.

export function plural(n, word) {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

export function isBuiltInScreen(name) {
  const lower = String(name ?? '').toLowerCase();
  return lower.includes('built-in') || lower.includes('color lcd');
}

export function friendlyScreenName(name) {
  const text = String(name ?? '');
  if (isBuiltInScreen(text)) return 'Laptop screen';
  if (text.toLowerCase().includes('sidecar')) return 'iPad';
  // "DELL U2720Q (2)" is the second of two alike; the number is Windows', not the user's.
  return text.replace(/\s*\(\d+\)\s*$/, '');
}

// "Laptop + 2 × DELL U2720Q": the built-in screen first, alike screens counted.
export function setupName(screens) {
  return setupNameParts(screens).join(' + ');
}

// The parts that setupName joins with " + ": one per kind of screen.
export function setupNameParts(screens) {
  const list = screens ?? [];
  if (list.length === 1) return [friendlyScreenName(list[0].name)];
  const parts = [];
  if (list.some(s => isBuiltInScreen(s.name))) parts.push('Laptop');
  const counts = new Map();
  for (const s of list) {
    if (isBuiltInScreen(s.name)) continue;
    const name = friendlyScreenName(s.name);
    counts.set(name, (counts.get(name) ?? 0) + 1);
  }
  for (const [name, n] of counts) parts.push(n > 1 ? `${n} × ${name}` : name);
  return parts;
}

const browserNames = ['google.chrome', 'com.apple.safari', 'mozilla.firefox', 'edgemac', 'brave.browser',
  'thebrowser', 'operasoftware', 'vivaldi', 'chromium'];
const browserExes = ['\\chrome.exe', '\\msedge.exe', '\\firefox.exe', '\\brave.exe', '\\opera.exe',
  '\\vivaldi.exe', '\\arc.exe'];

// A browser's title is whichever tab was open when the layout was saved: not worth showing.
export function isBrowserApp(bundleID) {
  const id = String(bundleID ?? '').toLowerCase();
  return browserNames.some(n => id.includes(n)) || browserExes.some(e => id.endsWith(e));
}

const directionMarks = /[\u200E\u200F]/g;

export function shortTitle(title, appName) {
  if (!title) return '';
  const app = String(appName ?? '').replace(directionMarks, '');
  let text = String(title);
  if (app) {
    for (const separator of [' - ', ' — ']) {
      const at = text.indexOf(separator + app);
      if (at > 0) {
        text = text.slice(0, at);
        break;
      }
    }
  }
  text = text.trim();
  if (text.replace(directionMarks, '') === app) return '';
  if ([...text].length > 40) {
    const cuts = [' - ', ' — ', ' | '].map(s => text.indexOf(s)).filter(i => i >= 0);
    if (cuts.length) {
      const head = text.slice(0, Math.min(...cuts)).trim();
      if ([...head].length >= 3) return head;
    }
  }
  return text;
}

// A layout's windows grouped by app, in order of first appearance; positions count from 1.
export function appsOfLayout(windows) {
  const apps = new Map();
  (windows ?? []).forEach((w, i) => {
    const key = w.bundleID ?? '';
    if (!apps.has(key)) apps.set(key, { bundleID: key, name: w.app ?? '', windows: [] });
    apps.get(key).windows.push({ window: w, position: i + 1 });
  });
  return [...apps.values()];
}

// A name for each window of a layout (by position) that tells it from the others, for the
// controls that act on one window: the app's name and, when there is one, the second line of
// the window's card (its short title, else "Window k" when the app has several).
export function windowNames(windows) {
  const names = new Map();
  for (const app of appsOfLayout(windows)) {
    app.windows.forEach((entry, i) => {
      const title = isBrowserApp(app.bundleID) ? '' : shortTitle(entry.window.title, app.name);
      const second = title || (app.windows.length > 1 ? `Window ${i + 1}` : '');
      names.set(entry.position, second ? `${app.name} — ${second}` : app.name);
    });
  }
  return names;
}
