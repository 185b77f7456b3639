// Dragging in the editable stage: a tile moves (or, by its corner grip, resizes) with the
// pointer, its edges catching as it goes; the layout changes once, on release.
import { DRAG, dragResult } from './drag_math.js';
import { place } from './keyed_drawing.js';
import { shrink } from './stage_geometry.js';

const TILE_INSET = 2;

// A tile's left, top, width and height as last placed.
export function tileRect(tile) {
  const n = v => parseFloat(v) || 0;
  return { x: n(tile.style.left), y: n(tile.style.top), w: n(tile.style.width), h: n(tile.style.height) };
}

// onMoved(position, box, unit) is called once per finished drag.
export function enableEditing(stage, onMoved) {
  if (stage.editingEnabled) return;
  stage.editingEnabled = true;
  stage.addEventListener('pointerdown', e => {
    const tile = e.target.closest?.('.tile');
    if (!tile || e.button !== 0 || !stage.editable || e.target.closest('.tile-remove')) return;
    e.preventDefault();
    const drag = {
      mode: e.target.closest('.tile-grip') ? 'resize' : 'move',
      position: Number(tile.dataset.position),
      startX: e.clientX,
      startY: e.clientY,
      tile: tileRect(tile),
      started: false,
      result: null,
    };
    tile.setPointerCapture?.(e.pointerId);
    const move = m => {
      const dx = m.clientX - drag.startX;
      const dy = m.clientY - drag.startY;
      if (!drag.started && Math.hypot(dx, dy) < DRAG.threshold) return;
      drag.started = true;
      tile.classList.add('dragged');
      const { boxes, windows } = stage.geometry;
      drag.result = dragResult({ mode: drag.mode, boxes, windows, position: drag.position, tile: drag.tile, dx, dy });
      place(tile, shrink(drag.result.rect, TILE_INSET, 4));
    };
    const end = u => {
      tile.removeEventListener('pointermove', move);
      tile.removeEventListener('pointerup', end);
      tile.removeEventListener('pointercancel', end);
      tile.classList.remove('dragged');
      if (u.type === 'pointerup' && drag.started && drag.result) {
        onMoved(drag.position, drag.result.box, drag.result.unit);
      } else if (drag.started) {
        place(tile, drag.tile);
      }
    };
    tile.addEventListener('pointermove', move);
    tile.addEventListener('pointerup', end);
    tile.addEventListener('pointercancel', end);
  });
}
