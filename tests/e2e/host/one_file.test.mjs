// Brimlet is one file: the test build's Brimlet.exe copied alone into an empty folder installs
// itself, writes the loader it carries into the install folder and shows its page through it.
// Loaders planted beside it and in the current folder are neither loaded nor copied: each is the
// SDK's real loader with bytes of its own after it, which would load (and, with no runtime under
// Wine, fail to make any view) and which a copy would carry into the install folder.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, readFile, writeFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.BRIMLET_WINDOWS_BUILD ?? join(repo, 'build/windows');
const sdkLoader = join(build, 'webview2/packages/microsoft.web.webview2/1.0.2903.40/runtimes/win-x64/native/WebView2Loader.dll');
const standinLoader = process.env.BRIMLET_STANDIN_LOADER ?? join(build, 'tests/webview2_standin/WebView2Loader.dll');

let session;
let root;
after(async () => {
  await session?.stop();
  if (root) await rm(root, { recursive: true, force: true });
});

test('a Brimlet.exe alone in an empty folder installs itself with its loader and its page says "ready" through it', async () => {
  const planted = Buffer.concat([await readFile(sdkLoader), Buffer.from('planted beside a download')]);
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
  const installedLoader = await readFile(join(session.installDir, 'WebView2Loader.dll'));
  assert.ok(installedLoader.equals(await readFile(standinLoader)), 'the install folder holds the loader the program carries');
  for (const folder of [downloads, current]) {
    assert.ok((await readFile(join(folder, 'WebView2Loader.dll'))).equals(planted), `${folder} untouched`);
  }
  assert.deepEqual((await readdir(downloads)).sort(), ['Brimlet.exe', 'WebView2Loader.dll']);
  // The page got there through the stand-in: the views are the driver's, and the installed
  // copy's calls are in the stand-in's log.
  const log = await session.standinLog();
  assert.ok(log.includes('CreateCoreWebView2Controller parent=BrimletMain'));
  assert.ok(session.driver.views().some(v => v.kind === 'main' && !v.closed));
});
