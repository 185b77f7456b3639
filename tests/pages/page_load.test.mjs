// Both joined documents load on their own and announce themselves exactly once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openPage } from './support/page_harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(() => browser?.close());

for (const path of ['/index.html', '/toast.html']) {
  test(`${path} sends "ready" once when it has loaded`, async () => {
    const host = await openPage(browser, { path });
    await host.page.waitForLoadState('load');
    assert.deepEqual(await host.messages(), [{ action: 'ready' }]);
    await host.close();
  });
}

test('the joined main page carries its styles and script inline', async () => {
  const host = await openPage(browser);
  const external = await host.page.evaluate(() =>
    document.querySelectorAll('link[rel=stylesheet], script[src]').length);
  assert.equal(external, 0);
  assert.equal(await host.page.evaluate(() => document.documentElement.classList.contains('win')), true);
  await host.close();
});
