// Which pane shows when the current selection no longer names a layout (first drawing, after
// a delete or a rename from elsewhere).
export function chooseSelection(state, selection, newPane) {
  const layouts = state?.layouts ?? [];
  if (selection === newPane || layouts.some(l => l.name === selection)) return selection;
  const pick = layouts.find(l => l.name === state.lastApplied)
    ?? layouts.find(l => l.matchesCurrent)
    ?? layouts[0];
  return pick ? pick.name : newPane;
}
