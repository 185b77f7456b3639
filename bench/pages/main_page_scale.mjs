// The main page with many layouts, in Debian's Chromium against the scripted host of the page
// tests: 100 and 1,000 layouts of 20 windows on four sets of screens. For each it reports
//   drawn         the sidebar rows in the page (only those near the view are drawn)
//   first frame   from the program's script (the whole document in it) to the first frame drawn
//                 after it (two animation frames), median of 5 pushes into fresh pages
//   idle          style recalculations, layouts and main-thread task time in 2 s of nothing
//                 happening, 1.5 s after the push
//   scroll        the sidebar scrolled by the wheel, 120 px each 16 ms for 3 s: p95 and worst
//                 gap between animation frames
// and the ratio of 1,000 to 100 layouts, measured in the same run (up to 100 layouts the page
// is smooth). Goals at 1,000: first frame <= 300 ms, no idle work, scroll p95 <= 20 ms.
//
//   node bench/pages/main_page_scale.mjs [COUNT...]   (scripts/bench runs it; the pages must be built)
import { launchBrowser, openPage, stateScript } from '../../tests/pages/support/page_harness.mjs';
import { LAPTOP, DELL_1, DELL_2, HOME_TV, EXE, win } from '../../tests/pages/support/states.mjs';

const screenSets = [[LAPTOP], [LAPTOP, DELL_1], [LAPTOP, DELL_1, DELL_2], [LAPTOP, HOME_TV]];
const apps = Object.entries(EXE);

function stateWith(layoutCount) {
  const layouts = [];
  for (let l = 0; l < layoutCount; l++) {
    const screens = screenSets[l % screenSets.length];
    const windows = [];
    for (let w = 0; w < 20; w++) {
      const [app, exe] = apps[w % apps.length];
      const screen = screens[w % screens.length];
      windows.push(win(app, exe, `Document ${w} of layout ${l} - ${app}`, screen,
        { x: (w % 10) * 0.05, y: (w % 5) * 0.1, w: 0.5, h: 0.45 }));
    }
    layouts.push({ name: `Layout ${String(l).padStart(4, '0')}`, autoApply: l === 0, matchesCurrent: l % 4 === 2,
      screens: screens.map(s => ({ ...s, frame: { ...s.frame } })), windows });
  }
  const current = screenSets[2];
  return {
    layouts, screens: current, current: layouts[2]?.windows ?? [], suggestedName: 'Office', lastApplied: 'Layout 0002',
    trusted: true, launchAtLogin: true,
    update: { status: 'idle', version: null, notes: null, changes: null, automatic: true, current: '1.4' },
    tourDone: true, demoDone: true,
  };
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
};
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The script text the program evaluates, timed inside the page up to the second animation frame.
async function firstFrameMs(host, script) {
  return host.page.evaluate(text => new Promise(resolve => {
    const start = performance.now();
    (0, eval)(text);
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start)));
  }), script);
}

async function idleWork(host) {
  const cdp = await host.context.newCDPSession(host.page);
  await cdp.send('Performance.enable');
  const read = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]));
  const before = await read();
  await sleep(2000);
  const after = await read();
  return {
    styles: after.RecalcStyleCount - before.RecalcStyleCount,
    layouts: after.LayoutCount - before.LayoutCount,
    taskMs: (after.TaskDuration - before.TaskDuration) * 1000,
  };
}

async function scrollGaps(host) {
  const box = await host.page.locator('.side-scroll').boundingBox();
  await host.page.mouse.move(box.x + box.width / 2, box.y + Math.min(200, box.height / 2));
  await host.page.evaluate(() => {
    window.__frames = [];
    const tick = t => { window.__frames.push(t); if (window.__frames.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const end = Date.now() + 3000;
  while (Date.now() < end) {
    await host.page.mouse.wheel(0, 120);
    await sleep(16);
  }
  const frames = await host.page.evaluate(() => { const f = window.__frames; window.__frames = []; return f; });
  const gaps = frames.slice(1).map((t, i) => t - frames[i]);
  const scrolled = await host.page.evaluate(() => document.querySelector('.side-scroll').scrollTop);
  return { p95: percentile(gaps, 0.95), worst: Math.max(...gaps), frames: frames.length, scrolled };
}

async function measure(browser, layoutCount) {
  const state = stateWith(layoutCount);
  const firsts = [];
  let host;
  let script;
  for (let round = 0; round < 5; round++) {
    // A text of its own each time, as every push is: a script seen before may come from a cache.
    state.suggestedName = `Office ${round}`;
    script = stateScript(state);
    host = await openPage(browser, { viewport: { width: 1280, height: 800 } });
    firsts.push(await firstFrameMs(host, script));
    if (round < 4) await host.close();
  }
  const rows = await host.page.locator('.layout-row').count();  // drawn, of layoutCount
  await sleep(1500);  // the entry transitions end
  const idle = await idleWork(host);
  const scroll = await scrollGaps(host);
  await host.close();
  return { layoutCount, bytes: script.length, rows, first: median(firsts), idle, scroll };
}

const browser = await launchBrowser();
try {
  console.log('main page at scale: 20 windows a layout, 1280 x 800, headless Chromium (ms)\n');
  console.log(`${'layouts'.padStart(8)} ${'MB'.padStart(6)} ${'drawn'.padStart(6)} ${'first frame'.padStart(12)} ` +
    `${'idle styles'.padStart(12)} ${'idle layouts'.padStart(13)} ${'idle task'.padStart(10)} ` +
    `${'scroll p95'.padStart(11)} ${'worst'.padStart(7)} ${'scrolled px'.padStart(12)}`);
  const results = [];
  const counts = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [100, 1000];
  for (const count of counts) {
    const r = await measure(browser, count);
    results.push(r);
    console.log(`${String(r.layoutCount).padStart(8)} ${(r.bytes / 1e6).toFixed(2).padStart(6)} ${String(r.rows).padStart(6)} ` +
      `${r.first.toFixed(1).padStart(12)} ${String(r.idle.styles).padStart(12)} ${String(r.idle.layouts).padStart(13)} ` +
      `${r.idle.taskMs.toFixed(1).padStart(10)} ${r.scroll.p95.toFixed(1).padStart(11)} ${r.scroll.worst.toFixed(1).padStart(7)} ` +
      `${String(Math.round(r.scroll.scrolled)).padStart(12)}`);
  }
  const [small, large] = results;
  if (large) console.log(`\n1,000 / 100 layouts: first frame ${(large.first / small.first).toFixed(2)}, ` +
    `scroll p95 ${(large.scroll.p95 / small.scroll.p95).toFixed(2)}`);
} finally {
  await browser.close();
}
