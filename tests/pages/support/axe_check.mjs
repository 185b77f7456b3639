// axe-core over every state the page tests reach, in one mode: light or dark with every rule
// (colour contrast counted there), or forced colours with every rule but contrast, which the
// system decides there. Each mode is its own test file, so the three run side by side.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './page_harness.mjs';
import { pageStates, openInState } from './page_states.mjs';
import { axeViolations, countByImpact } from './axe.mjs';

const modes = {
  light: { options: { colorScheme: 'light' }, contrast: true },
  dark: { options: { colorScheme: 'dark' }, contrast: true },
  'forced colours': { options: { colorScheme: 'light', forcedColors: 'active' }, contrast: false },
};

export function axeOverEveryState(modeName) {
  const mode = modes[modeName];
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  test(`axe finds nothing critical or serious in any state, ${modeName}`, async () => {
    const totals = { critical: 0, serious: 0, moderate: 0, minor: 0 };
    const bad = [];
    for (const name of Object.keys(pageStates)) {
      const host = await openInState(openPage, browser, name, { reducedMotion: 'reduce', ...mode.options });
      const violations = await axeViolations(host.page, { contrast: mode.contrast });
      await host.close();
      const counts = countByImpact(violations);
      for (const impact of Object.keys(totals)) totals[impact] += counts[impact];
      for (const v of violations.filter(v => v.impact === 'critical' || v.impact === 'serious')) {
        bad.push(`${name}: ${v.rule} (${v.impact}) at ${v.nodes.slice(0, 4).join(' | ')}${v.nodes.length > 4 ? ` and ${v.nodes.length - 4} more` : ''}`);
      }
    }
    console.log(`# axe ${modeName}: ${Object.keys(pageStates).length} states, findings ${JSON.stringify(totals)}`);
    assert.deepEqual(bad, []);
  });
}
