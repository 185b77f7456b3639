// Moving and resizing a window in the editable stage with the keyboard, the keyboard's drag: on
// a focused tile the arrow keys move it and Shift with the arrow keys resizes it, a step at a
// time, with the same snapping and clamping as dragging. The layout changes once, when the key
// is released or after a short pause.
import { dragResult } from './drag_math.js';
import { place } from './keyed_drawing.js';
import { shrink, unitOf } from './stage_geometry.js';
import { tileRect } from './stage_editing.js';

export const KEY_STEP_PX = 10;
export const KEY_PAUSE_MS = 700;
const TILE_INSET = 2;
const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

function sameUnit(a, b) {
  return a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
}

// onMoved(position, box, unit) is called once per finished keyboard move.
export function enableKeyboardEditing(stage, onMoved) {
  if (stage.keysEnabled) return;
  stage.keysEnabled = true;
  let session = null; // { tile, position, mode, start, dx, dy, result, timer }

  const commit = () => {
    if (!session) return;
    const { tile, position, result, timer } = session;
    session = null;
    clearTimeout(timer);
    tile.classList.remove('dragged');
    if (result) onMoved(position, result.box, result.unit);
  };

  // One press: steps on until the window's place changes (a step that only catches on the same
  // edge again, or pushes against the screen's edge, would look like a key that does nothing),
  // and stays put when nothing changes before the rectangle leaves the stage.
  const step = (sx, sy) => {
    const { boxes, windows } = stage.geometry;
    const { position, mode, start } = session;
    const saved = windows[position - 1];
    const lastBox = session.result?.box ?? boxes.find(b => b.uuid === saved.screen) ?? boxes[0];
    const last = session.result?.unit ?? unitOf(saved.unit);
    const width = parseFloat(stage.style.width) || 0;
    const height = parseFloat(stage.style.height) || 0;
    let { dx, dy } = session;
    for (;;) {
      dx += sx * KEY_STEP_PX;
      dy += sy * KEY_STEP_PX;
      const result = dragResult({ mode, boxes, windows, position, tile: start, dx, dy });
      if (result.box !== lastBox || !sameUnit(result.unit, last)) {
        Object.assign(session, { dx, dy, result });
        place(session.tile, shrink(result.rect, TILE_INSET, 4));
        return;
      }
      const far = mode === 'move'
        ? Math.abs(dx) > width + start.w || Math.abs(dy) > height + start.h
        : Math.abs(dx) > width || Math.abs(dy) > height;
      if (far) return;
    }
  };

  stage.addEventListener('keydown', e => {
    const tile = e.target;
    const arrow = ARROWS[e.key];
    if (!arrow || !stage.editable || !tile.classList?.contains('tile') || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    const mode = e.shiftKey ? 'resize' : 'move';
    const position = Number(tile.dataset.position);
    if (session && (session.position !== position || session.mode !== mode || session.tile !== tile)) commit();
    if (!session) {
      session = { tile, position, mode, start: tileRect(tile), dx: 0, dy: 0, result: null, timer: 0 };
      tile.classList.add('dragged');
    }
    step(...arrow);
    clearTimeout(session.timer);
    session.timer = setTimeout(commit, KEY_PAUSE_MS);
  });
  stage.addEventListener('keyup', e => {
    if (ARROWS[e.key]) commit();
  });
  stage.addEventListener('focusout', commit);
}
