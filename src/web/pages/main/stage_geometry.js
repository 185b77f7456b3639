// Where screens and windows go in the scaled picture: the stage above a layout and the
// thumbnails in the sidebar share this geometry.

export const STAGE_MARGINS = { side: 48, top: 30, bottom: 44, gap: 8 };
export const THUMB = { width: 54, height: 34, margins: { side: 1, top: 1, bottom: 1, gap: 1.5 } };

export function stageSize(paneWidth) {
  const width = Math.min(paneWidth - 80, 1000);
  return { width, height: Math.round(Math.min(Math.max(width * 0.46, 280), 420)) };
}

// Screens much wider than the stage (three side by side in a small window) would leave most of
// its height empty: the stage then shrinks to what they need at its width, down to 200 px.
export const FITTED_STAGE_MIN = 200;

export function fittedStageHeight(screens, width, height, margins = STAGE_MARGINS) {
  const list = screens ?? [];
  if (!list.length) return height;
  const frames = list.map(screenFrame);
  const bw = Math.max(...frames.map(f => f.x + f.w)) - Math.min(...frames.map(f => f.x));
  const bh = Math.max(...frames.map(f => f.y + f.h)) - Math.min(...frames.map(f => f.y));
  if (!(bw > 0 && bh > 0)) return height;
  const needed = Math.ceil(bh * (width - 2 * margins.side) / bw + margins.top + margins.bottom);
  return Math.min(height, Math.max(needed, FITTED_STAGE_MIN));
}

// A screen without a frame (saved elsewhere or long ago) stands beside the others.
export function screenFrame(screen, position) {
  const f = screen?.frame;
  if (f && [f.x, f.y, f.w, f.h].every(Number.isFinite)) return f;
  return { x: 1800 * position, y: 0, w: 1728, h: 1117 };
}

// Screen boxes in stage pixels. `bar` is the height of a screen's title strip (none when false).
export function screenBoxes(screens, width, height, margins, withBar) {
  const list = screens ?? [];
  if (!list.length) return [];
  const frames = list.map(screenFrame);
  const minX = Math.min(...frames.map(f => f.x));
  const minY = Math.min(...frames.map(f => f.y));
  const bw = Math.max(...frames.map(f => f.x + f.w)) - minX;
  const bh = Math.max(...frames.map(f => f.y + f.h)) - minY;
  let k = Math.min((width - 2 * margins.side) / bw, (height - margins.top - margins.bottom) / bh);
  if (!Number.isFinite(k) || k < 0) k = 0;
  const ox = (width - bw * k) / 2;
  const oy = margins.top + (height - margins.top - margins.bottom - bh * k) / 2;
  return list.map((screen, i) => {
    const f = frames[i];
    const h = f.h * k - margins.gap;
    return {
      x: ox + (f.x - minX) * k + margins.gap / 2,
      y: oy + (f.y - minY) * k + margins.gap / 2,
      w: f.w * k - margins.gap,
      h,
      name: String(screen.name ?? ''),
      uuid: String(screen.uuid ?? ''),
      bar: withBar ? Math.max(5, 0.032 * h) : 0,
    };
  });
}

export function boxOfWindow(boxes, window) {
  return boxes.find(b => b.uuid === window.screen) ?? boxes[0];
}

export function windowRect(box, unit) {
  const inner = box.h - box.bar;
  const u = unitOf(unit);
  return { x: box.x + u.x * box.w, y: box.y + box.bar + u.y * inner, w: u.w * box.w, h: u.h * inner };
}

export function unitOf(unit) {
  const n = v => (Number.isFinite(v) ? v : 0);
  return { x: n(unit?.x), y: n(unit?.y), w: n(unit?.w), h: n(unit?.h) };
}

// Windows in drawing order: largest first, so smaller ones lie on top. Each keeps its position
// in the layout (from 1) and a key that lets the next drawing reuse its element.
export function drawingOrder(windows) {
  const list = (windows ?? []).map((window, i) => ({ window, position: i + 1, unit: unitOf(window.unit) }));
  list.sort((a, b) => b.unit.w * b.unit.h - a.unit.w * a.unit.h);
  const seen = new Map();
  for (const item of list) {
    const id = String(item.window.bundleID ?? '');
    seen.set(id, (seen.get(id) ?? 0) + 1);
    item.key = `w:${id}#${seen.get(id)}`;
  }
  return list;
}

export function shrink(rect, by, least) {
  return {
    x: rect.x + by,
    y: rect.y + by,
    w: Math.max(least, rect.w - 2 * by),
    h: Math.max(least, rect.h - 2 * by),
  };
}

// A tile's icon: the smallest of 46, 0.28 of the width and 0.36 of the height under its strip.
export function tileIconSize(rect) {
  return Math.max(0, Math.min(46, 0.28 * rect.w, 0.36 * (rect.h - 15)));
}

export function centreInside(rect, other) {
  const cx = rect.x + rect.w / 2;
  const cy = rect.y + rect.h / 2;
  return cx >= other.x && cx <= other.x + other.w && cy >= other.y && cy <= other.y + other.h;
}
