// The sidebar's grouping: the layouts for the screens connected now, then one group per other
// set of screens, keyed by its sorted uuids, in order of first appearance.
export function screenSetKey(screens) {
  return (screens ?? []).map(s => String(s.uuid ?? '')).sort().join('+');
}

export function sidebarGroups(layouts) {
  const matching = [];
  const others = new Map();
  for (const layout of layouts ?? []) {
    if (layout.matchesCurrent) {
      matching.push(layout);
      continue;
    }
    const key = screenSetKey(layout.screens);
    if (!others.has(key)) others.set(key, { key, screens: layout.screens ?? [], layouts: [] });
    others.get(key).layouts.push(layout);
  }
  const groups = [...others.values()];
  return { matching, others: groups, order: [...matching, ...groups.flatMap(g => g.layouts)].map(l => l.name) };
}
