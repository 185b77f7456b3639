// axe-core in a page under test: injected as text (so no page policy can refuse it) and run over
// the whole document.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
let source = null;

// Violations as { rule, impact, nodes: [selector…] }. `contrast` false leaves the colour
// contrast rule out (under forced colours the system picks the colours, not the page).
export async function axeViolations(page, { contrast = true } = {}) {
  source ??= await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(source);
  return page.evaluate(async withContrast => {
    const result = await window.axe.run(document, {
      resultTypes: ['violations'],
      rules: withContrast ? {} : { 'color-contrast': { enabled: false } },
    });
    return result.violations.map(v => ({ rule: v.id, impact: v.impact, nodes: v.nodes.map(n => n.target.join(' ')) }));
  }, contrast);
}

// Findings per impact, counting every element once per rule it breaks.
export function countByImpact(violations) {
  const counts = { critical: 0, serious: 0, moderate: 0, minor: 0 };
  for (const v of violations) counts[v.impact] = (counts[v.impact] ?? 0) + v.nodes.length;
  return counts;
}
