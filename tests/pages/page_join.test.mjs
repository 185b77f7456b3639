// The build-time joiner that turns a page folder into the one document the executable serves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import vm from 'node:vm';
import { joinPage, JoinError } from '../../src/web/pages/join_page.mjs';

function pageFolder(files) {
  const root = mkdtempSync(join(tmpdir(), 'brimlet-join-'));
  const all = {
    'index.html': '<!doctype html><link rel="stylesheet" href="a.css"><script type="module" src="main.js"></script>',
    'a.css': 'body { color: red; }',
    ...files,
  };
  for (const [name, text] of Object.entries(all)) {
    mkdirSync(dirname(join(root, name)), { recursive: true });
    writeFileSync(join(root, name), text);
  }
  return join(root, 'index.html');
}

function runJoined(html) {
  const script = /<script type="module">([\s\S]*)<\/script>/.exec(html)[1];
  const sandbox = { out: [] };
  vm.runInNewContext(script, sandbox);
  return sandbox.out;
}

test('imports of every supported form are bound, each module in its own scope', () => {
  const html = joinPage(pageFolder({
    'main.js': [
      "import { twice, label as name } from './lib/util.js';",
      "import * as consts from './consts.js';",
      "import './side.js';",
      'const hidden = "main";',
      'out.push(twice(consts.base), name, hidden);',
    ].join('\n'),
    'lib/util.js': [
      "import { base } from '../consts.js';",
      'const hidden = "util";',
      'export function twice(n) { return 2 * n + base - base; }',
      'const label = hidden;',
      'export { label };',
    ].join('\n'),
    'consts.js': 'export const base = 21;',
    'side.js': 'out.push("side effect first");',
  }));
  assert.deepEqual(runJoined(html), ['side effect first', 42, 'util', 'main']);
  assert.match(html, /<style>\/\* a\.css \*\/\nbody \{ color: red; \}\n<\/style>/);
  assert.doesNotMatch(html, /src=|href=/);
});

test('forms the joiner cannot join are refused rather than shipped half-joined', () => {
  const cases = [
    [{ 'main.js': "import { x } from './b.js';", 'b.js': "import { y } from './main.js';\nexport const x = 1;" }, /import cycle/],
    [{ 'main.js': 'export default 1;' }, /cannot be joined/],
    [{ 'main.js': "import { x } from 'lib';" }, /only relative imports/],
    [{ 'main.js': "import { nope } from './b.js';", 'b.js': 'export const x = 1;' }, /exports no "nope"/],
    [{ 'main.js': "import './gone.js';" }, /no such module/],
    [{ 'main.js': 'const s = "</script>";' }, /<\/script/],
    [{ 'a.css': 'p::after { content: "</style>"; }', 'main.js': '' }, /<\/style/],
    [{ 'index.html': '<script type="module" src="main.js"></script><script src="x.js"></script>', 'main.js': '' }, /cannot inline/],
  ];
  for (const [files, message] of cases) {
    assert.throws(() => joinPage(pageFolder(files)), e => e instanceof JoinError && message.test(e.message),
      JSON.stringify(files));
  }
});
