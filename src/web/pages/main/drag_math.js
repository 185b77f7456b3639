// Dragging a window in the stage: which screen it lands on, how its edges catch on the
// screen's edges and middle and on the other windows, and how it is kept on the screen.
import { windowRect, unitOf } from './stage_geometry.js';

export const DRAG = { threshold: 3, reach: 9, inset: 2, smallestPx: 28, smallestUnit: 0.05 };

export function round4(v) {
  return Math.round(v * 10000) / 10000;
}

// Nearest box to the rectangle's centre: distance 0 inside a box; ties go to the first box.
export function nearestBox(boxes, rect) {
  const cx = rect.x + rect.w / 2;
  const cy = rect.y + rect.h / 2;
  let best = 0;
  let bestDistance = Infinity;
  boxes.forEach((b, i) => {
    const dx = Math.max(b.x - cx, 0, cx - (b.x + b.w));
    const dy = Math.max(b.y - cy, 0, cy - (b.y + b.h));
    const distance = Math.hypot(dx, dy);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  });
  return boxes[best];
}

// Lines an edge can catch on: the screen's edges and middle, and the other windows' edges.
export function snapLines(others) {
  const xs = [0, 0.5, 1];
  const ys = [0, 0.5, 1];
  for (const o of others) {
    const u = unitOf(o);
    xs.push(u.x, u.x + u.w);
    ys.push(u.y, u.y + u.h);
  }
  return { xs, ys };
}

// The shift that brings the nearest edge onto its line, if one is strictly within reach.
export function pull(edges, lines, reach) {
  let shift = 0;
  let best = reach;
  for (const edge of edges) {
    for (const line of lines) {
      const distance = Math.abs(line - edge);
      if (distance < best) {
        best = distance;
        shift = line - edge;
      }
    }
  }
  return shift;
}

function clamp(v, low, high) {
  return Math.min(Math.max(v, low), high);
}

// `raw` is the window's rectangle in stage pixels (the tile plus its inset); `others` are the
// units of the layout's other windows on `box`.
export function movedUnit(raw, box, others) {
  const inner = box.h - box.bar;
  const lines = snapLines(others);
  const w = Math.min(raw.w / box.w, 1);
  const h = Math.min(raw.h / inner, 1);
  let x = (raw.x - box.x) / box.w;
  let y = (raw.y - box.y - box.bar) / inner;
  x += pull([x, x + w], lines.xs, DRAG.reach / box.w);
  y += pull([y, y + h], lines.ys, DRAG.reach / inner);
  x = clamp(x, 0, 1 - w);
  y = clamp(y, 0, 1 - h);
  return { x: round4(x), y: round4(y), w: round4(w), h: round4(h) };
}

export function resizedUnit(raw, box, old, others) {
  const inner = box.h - box.bar;
  const lines = snapLines(others);
  const start = unitOf(old);
  let right = (raw.x + raw.w - box.x) / box.w;
  let bottom = (raw.y + raw.h - box.y - box.bar) / inner;
  right = Math.min(right + pull([right], lines.xs, DRAG.reach / box.w), 1);
  bottom = Math.min(bottom + pull([bottom], lines.ys, DRAG.reach / inner), 1);
  return {
    x: round4(start.x),
    y: round4(start.y),
    w: round4(Math.max(right - start.x, DRAG.smallestUnit)),
    h: round4(Math.max(bottom - start.y, DRAG.smallestUnit)),
  };
}

// The raw rectangle for a pointer that moved (dx, dy) from the press, tile being the tile's
// left, top, width and height when the drag began.
export function rawRect(mode, tile, dx, dy) {
  const i = DRAG.inset;
  if (mode === 'move') return { x: tile.x + dx - i, y: tile.y + dy - i, w: tile.w + 2 * i, h: tile.h + 2 * i };
  return {
    x: tile.x - i,
    y: tile.y - i,
    w: Math.max(DRAG.smallestPx, tile.w + dx) + 2 * i,
    h: Math.max(DRAG.smallestPx, tile.h + dy) + 2 * i,
  };
}

// Where a drag of `position`'s window would put it with the pointer (dx, dy) from the press.
export function dragResult({ mode, boxes, windows, position, tile, dx, dy }) {
  const window = windows[position - 1];
  const raw = rawRect(mode, tile, dx, dy);
  const own = boxes.find(b => b.uuid === window.screen) ?? boxes[0];
  const box = mode === 'move' ? nearestBox(boxes, raw) : own;
  const others = windows.filter((w, i) => i !== position - 1 && (boxes.find(b => b.uuid === w.screen) ?? boxes[0]) === box)
    .map(w => w.unit);
  const unit = mode === 'move' ? movedUnit(raw, box, others) : resizedUnit(raw, box, window.unit, others);
  return { box, unit, rect: windowRect(box, unit) };
}
