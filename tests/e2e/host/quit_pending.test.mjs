// Quitting while the runtime still owes the WebView2 host a completion, on the stand-in: the
// stand-in holds the environment's or a controller's completion back for good, and Brimlet is
// asked to quit as its installer asks a running copy (WM_CLOSE to its message window). It ends
// by itself with 0, and at the end of the process every object the stand-in handed out has
// been released (what the stand-in itself still held is let go first; anything left is the
// host's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { BrimletSession, waitFor } from '../support/brimlet_session.mjs';

// Not synchronous: the stand-in's driver runs in this process and must go on answering.
const rigTool = async (session, ...args) =>
  (await promisify(execFile)('wine', [session.env.BRIMLET_RIG_TOOL, ...args], { env: session.env, encoding: 'utf8' }))
    .stdout.replace(/\r/g, '');

const exitOf = child => child.exitCode !== null ? Promise.resolve(child.exitCode)
  : new Promise(resolve => child.once('exit', code => resolve(code)));

// Objects made and never released, from the log's `made KIND#N` and `released KIND#N` lines.
function unreleased(log) {
  const live = new Set();
  for (const line of log) {
    const m = /^(made|released) (\S+#\d+)$/.exec(line);
    if (m) m[1] === 'made' ? live.add(m[2]) : live.delete(m[2]);
  }
  return [...live];
}

// missing: the views that are never made (the toast's may or may not be when the main one's is held).
const cases = [
  // Before any view: the environment never comes.
  { held: 'environment-held', completion: 'CreateCoreWebView2Environment completion', mainPage: false, missing: ['main', 'toast'] },
  // The main view's controller never comes.
  { held: 'controller-held#1', completion: 'CreateCoreWebView2Controller completion', mainPage: false, missing: ['main'] },
  // The main view works; the toast's controller never comes.
  { held: 'controller-held#2', completion: 'CreateCoreWebView2Controller completion', mainPage: true, missing: ['toast'] },
];

for (const { held, completion, mainPage, missing } of cases) {
  test(`quitting while ${held} is held back: exit 0, no crash, every object released`, async () => {
    const session = await BrimletSession.start({ host: 'webview2', fail: held });
    try {
      await waitFor('the completion held back', async () =>
        (await session.standinLog()).includes(`${completion} held back (asked for)`));
      if (mainPage) {
        await waitFor('a state in the main page', () => session.page.evaluate(() =>
          window.brimletReceived.some(m => m.type === 'state')).catch(() => false));
      }
      assert.equal((await rigTool(session, 'close-window', 'BrimletMessages')).trim(), '1');
      assert.equal(await Promise.race([exitOf(session.program), new Promise(r => setTimeout(() => r('still running'), 20000))]), 0);
      const log = await session.standinLog();
      assert.deepEqual(session.driver.views().map(v => v.kind).filter(k => missing.includes(k)), [], 'the held view was never made');
      // The process ended through the loader's unloading, not a kill.
      const end = log.find(l => l.startsWith('unloaded; '));
      assert.match(end ?? '', /^unloaded; live objects: none; /);
      assert.deepEqual(unreleased(log), []);
      assert.deepEqual(log.filter(l => l.startsWith('nested:')), []);
      assert.doesNotMatch(session.program.output, /Unhandled|exception/i);
    } finally {
      await session.stop();
    }
  });
}
