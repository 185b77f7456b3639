// The first-run card's picture: the screens connected now side by side, with the windows on
// them, each window knowing how far it travels to gather in the middle of its screen.
import { screenFrame, unitOf } from './stage_geometry.js';

export const PICTURE = { width: 540, maxHeight: 230, labels: 26, gap: 18, bezel: 5 };

export function pictureLayout(screens, windows) {
  const list = (screens ?? []).map((screen, i) => ({ screen, frame: screenFrame(screen, i) }))
    .sort((a, b) => a.frame.x - b.frame.x);
  if (!list.length) return { width: PICTURE.width, height: 0, screens: [], windows: [] };
  const totalW = list.reduce((sum, s) => sum + s.frame.w, 0);
  const tallest = Math.max(...list.map(s => s.frame.h));
  let k = Math.min((PICTURE.width - PICTURE.gap * (list.length - 1)) / totalW, PICTURE.maxHeight / tallest);
  if (!Number.isFinite(k) || k < 0) k = 0;
  const height = tallest * k;
  let x = (PICTURE.width - totalW * k - PICTURE.gap * (list.length - 1)) / 2;
  const boxes = list.map(({ screen, frame }) => {
    const box = { x, y: (height - frame.h * k) / 2, w: frame.w * k, h: frame.h * k, uuid: String(screen.uuid ?? ''), name: String(screen.name ?? '') };
    x += box.w + PICTURE.gap;
    return box;
  });
  const b = PICTURE.bezel;
  // The capture lists windows front to back; the picture draws them back to front.
  const drawn = [...(windows ?? [])].reverse().map(window => {
    const box = boxes.find(s => s.uuid === window.screen) ?? boxes[0];
    const inner = { x: box.x + b, y: box.y + b, w: Math.max(0, box.w - 2 * b), h: Math.max(0, box.h - 2 * b) };
    const u = unitOf(window.unit);
    const rect = { x: inner.x + u.x * inner.w, y: inner.y + u.y * inner.h, w: u.w * inner.w, h: u.h * inner.h };
    return {
      window,
      rect,
      icon: Math.min(34, Math.max(12, 0.42 * Math.min(rect.w, rect.h))),
      gather: { x: inner.x + inner.w / 2 - (rect.x + rect.w / 2), y: inner.y + inner.h / 2 - (rect.y + rect.h / 2) },
    };
  });
  return { width: PICTURE.width, height: height + PICTURE.labels, screens: boxes, windows: drawn };
}
