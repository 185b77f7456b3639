// Where the quick tour's card goes beside its spotlight.
export const TOUR = { pad: 6, cardWidth: 280, gap: 10, margin: 12, inside: 18 };

// target: the target's rectangle; card: the card's size; view: the window's size.
export function spotlightRect(target) {
  return { x: target.x - TOUR.pad, y: target.y - TOUR.pad, w: target.w + 2 * TOUR.pad, h: target.h + 2 * TOUR.pad };
}

export function cardPosition(target, card, view) {
  const spot = spotlightRect(target);
  // Below the spotlight; else above it; else inside its bottom edge.
  let top = spot.y + spot.h + TOUR.gap;
  if (top + card.h > view.h - TOUR.margin) {
    top = spot.y - TOUR.gap - card.h;
    if (top < TOUR.margin) top = Math.min(target.y + target.h, view.h) - TOUR.inside - card.h;
  }
  const centred = target.x + target.w / 2 - card.w / 2;
  const left = Math.min(Math.max(centred, TOUR.margin), view.w - TOUR.margin - card.w);
  return { left, top: Math.max(top, TOUR.margin) };
}
