// The page's wording rules, imported straight from their module inside Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';

const rules = 'main/text_rules.js';
let browser;
let host;
before(async () => {
  browser = await launchBrowser();
  host = await openPage(browser);
});
after(async () => {
  await host?.close();
  await browser?.close();
});

async function table(fn, cases) {
  for (const [args, expected] of cases) {
    assert.deepEqual(await host.callModule(rules, fn, ...args), expected, `${fn}(${JSON.stringify(args)})`);
  }
}

test('plural adds "s" unless the count is exactly 1', () => table('plural', [
  [[1, 'window'], '1 window'],
  [[2, 'window'], '2 windows'],
  [[0, 'window'], '0 windows'],
  [[11, 'app'], '11 apps'],
]));
