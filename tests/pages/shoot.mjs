import { launchBrowser, openPage } from './support/page_harness.mjs';
import { officeState } from './support/states.mjs';
const b = await launchBrowser();
for (const scheme of ['light', 'dark']) {
  const h = await openPage(b, { colorScheme: scheme });
  await h.pushState(officeState());
  await h.page.waitForTimeout(700);
  console.log(await h.screenshot(`scratch-${scheme}`));
  console.log(h.errors.map(e => e.stack));
  await h.context.close();
}
await b.close();
