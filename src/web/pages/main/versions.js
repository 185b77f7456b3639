// Version numbers and change lists: which versions are newer, and which items are for Windows.

function parts(version) {
  return String(version ?? '').split('.').map(p => {
    const n = Number.parseInt(p, 10);
    return Number.isFinite(n) ? n : 0;
  });
}

// Dotted versions compared number by number, a missing part counting as 0 (1.10 > 1.9,
// 1.4 == 1.4.0).
export function compareVersions(a, b) {
  const x = parts(a);
  const y = parts(b);
  for (let i = 0; i < Math.max(x.length, y.length); i++) {
    const d = (x[i] ?? 0) - (y[i] ?? 0);
    if (d !== 0) return Math.sign(d);
  }
  return 0;
}

export function isNewer(version, than) {
  return compareVersions(version, than) > 0;
}

// An item without a system limit counts; one limited to another system does not.
export function itemsForThisSystem(items) {
  if (!Array.isArray(items)) return [];
  return items.filter(item => item && typeof item.text === 'string'
    && (item.only === undefined || item.only === null || String(item.only).toLowerCase() === 'windows'));
}

// A change list (the built-in one or the update feed's) as sections with their items for this
// system; versions left without items are dropped, and so is anything malformed.
export function changeSections(changes, keep = () => true) {
  if (!Array.isArray(changes)) return [];
  return changes
    .filter(entry => entry && typeof entry === 'object' && keep(String(entry.version ?? '')))
    .map(entry => ({ version: String(entry.version ?? ''), date: String(entry.date ?? ''), items: itemsForThisSystem(entry.items) }))
    .filter(section => section.items.length > 0);
}
