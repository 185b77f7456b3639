// Brimlet is one file: the test build's Brimlet.exe copied alone into an empty folder installs
// itself, writes the loader it carries into the install folder and shows its page through it.
// Loaders planted beside it and in the current folder are neither loaded nor copied: each is the
// stand-in loader with bytes of its own after it, which loads as well as the real one and says
// so in the stand-in's log ("loaded from PATH", in whichever copy of Brimlet loads it), and whose
// bytes differ from the carried loader's, so a copy of it in the install folder would show.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, readFile, writeFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.BRIMLET_WINDOWS_BUILD ?? join(repo, 'build/windows');
const standinLoader = process.env.BRIMLET_STANDIN_LOADER ?? join(build, 'tests/webview2_standin/WebView2Loader.dll');

let session;
let root;
after(async () => {
  await session?.stop();
  if (root) await rm(root, { recursive: true, force: true });
});

test('a Brimlet.exe alone in an empty folder installs itself with its loader and its page says "ready" through it', async () => {
  const planted = Buffer.concat([await readFile(standinLoader), Buffer.from('planted beside a download')]);
  root = await mkdtemp(join(tmpdir(), 'brimlet-one-file-'));
  const downloads = join(root, 'Downloads');
  const current = join(root, 'Current');
  for (const folder of [downloads, current]) {
    await mkdir(folder, { recursive: true });
    await writeFile(join(folder, 'WebView2Loader.dll'), planted);
  }
  session = await BrimletSession.start({ host: 'webview2', downloadedTo: downloads, startIn: current });
  await waitFor('a state in the installed copy\'s page', async () => (await session.states()).length > 0);

  // The copy that was started ended after handing over to the installed one.
  assert.equal(await new Promise(r => session.program.exitCode !== null ? r(session.program.exitCode) : session.program.once('exit', r)), 0);
  const carried = await readFile(standinLoader);
  assert.ok((await readFile(join(session.installDir, 'WebView2Loader.dll'))).equals(carried), 'the install folder holds the loader the program carries');
  const dataFolderLoader = join(dirname(dirname(session.installDir)), 'Brimlet', 'WebView2Loader.dll');
  assert.ok((await readFile(dataFolderLoader)).equals(carried), 'the downloaded copy\'s own loader is the carried one');
  for (const folder of [downloads, current]) {
    assert.ok((await readFile(join(folder, 'WebView2Loader.dll'))).equals(planted), `${folder} untouched`);
  }
  assert.deepEqual((await readdir(downloads)).sort(), ['Brimlet.exe', 'WebView2Loader.dll']);
  // The page got there through the stand-in: the views are the driver's, and the installed
  // copy's calls are in the stand-in's log.
  const log = await session.standinLog();
  // Loaded by each copy from where it writes the loader it carries (the downloaded copy from its
  // data folder, %LOCALAPPDATA%\Brimlet, the installed one from its install folder), never from
  // a planted one.
  const local = session.installDirWindows.replace(/\\Programs\\Brimlet$/i, '');
  assert.deepEqual(log.filter(l => l.startsWith('loaded from ')).map(l => l.toLowerCase()),
    [`${local}\\Brimlet`, session.installDirWindows].map(d => `loaded from ${d}\\webview2loader.dll`.toLowerCase()));
  assert.ok(log.includes('CreateCoreWebView2Controller parent=BrimletMain'));
  assert.ok(session.driver.views().some(v => v.kind === 'main' && !v.closed));
});
