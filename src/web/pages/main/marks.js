// The page's two marks in local storage. Storage that fails behaves as if nothing were stored.
export const SEEN_CHANGES = 'brimlet-seen-changes';
export const TRY_IT_DONE = 'brimlet-try-it-done';

export function readMark(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeMark(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    // not stored: the mark simply stays absent
  }
}
