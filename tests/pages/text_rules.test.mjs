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

test('friendly screen names', () => table('friendlyScreenName', [
  [['Built-in Display'], 'Laptop screen'],
  [['Color LCD'], 'Laptop screen'],
  [['BUILT-IN RETINA DISPLAY'], 'Laptop screen'],
  [['Sidecar Display (AirPlay)'], 'iPad'],
  [['DELL U2720Q (2)'], 'DELL U2720Q'],
  [['DELL U2720Q  (12) '], 'DELL U2720Q'],
  [['LG (4K) Monitor'], 'LG (4K) Monitor'],
  [['Studio (A)'], 'Studio (A)'],
  [[''], ''],
]));

test('setup names put the laptop first and count alike screens', () => {
  const s = name => ({ uuid: name, name });
  return table('setupName', [
    [[[s('Built-in Display'), s('DELL U2720Q (1)'), s('DELL U2720Q (2)')]], 'Laptop + 2 × DELL U2720Q'],
    [[[s('DELL U2720Q (1)'), s('Built-in Display'), s('DELL U2720Q (2)')]], 'Laptop + 2 × DELL U2720Q'],
    [[[s('LG HDR 4K'), s('DELL U2720Q'), s('LG HDR 4K (2)')]], '2 × LG HDR 4K + DELL U2720Q'],
    [[[s('DELL U2720Q (2)')]], 'DELL U2720Q'],
    [[[s('Built-in Display')]], 'Laptop screen'],
    [[[s('Sidecar Display'), s('Color LCD')]], 'Laptop + iPad'],
    [[[]], ''],
  ]);
});

test('short titles drop the app name, and long ones keep their first part', () => table('shortTitle', [
  [['Inbox - Mail', 'Mail'], 'Inbox'],
  [['Inbox — Mail', 'Mail'], 'Inbox'],
  [['Mail', 'Mail'], ''],
  [['Mail - Mail', 'Mail'], ''],
  [[' - Mail', 'Mail'], '- Mail'],
  [['Chat - WhatsApp', '\u200eWhatsApp'], 'Chat'],
  [['\u200fWhatsApp', 'WhatsApp'], ''],
  [['', 'Mail'], ''],
  [[null, 'Mail'], ''],
  [['Quarterly report for the northern region, final draft - Notes | Writer', 'Word'], 'Quarterly report for the northern region, final draft'],
  [['Ab - a title long enough to pass forty characters easily', 'Word'], 'Ab - a title long enough to pass forty characters easily'],
  [['Exactly forty characters long, no cut!!!', 'X'], 'Exactly forty characters long, no cut!!!'],
  [['main.js - brimlet - Visual Studio Code', 'Visual Studio Code'], 'main.js - brimlet'],
]));

test('browsers are told by their identity, ignoring case', () => table('isBrowserApp', [
  [['C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe'], true],
  [['C:\\Program Files\\Google\\Chrome\\Application\\CHROME.EXE'], true],
  [['C:\\Program Files\\Mozilla Firefox\\firefox.exe'], true],
  [['C:\\Users\\ana\\AppData\\Local\\Programs\\Arc\\arc.exe'], true],
  [['com.google.Chrome'], true],
  [['C:\\Tools\\Chromium\\bin\\launcher.exe'], true],
  [['C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe.bak'], false],
  [['C:\\Tools\\notmsedge.exe'], false],
  [['C:\\Users\\ana\\AppData\\Local\\Programs\\Microsoft VS Code\\Code.exe'], false],
  [[''], false],
]));
