// The page bridge's channel under pressure, against the real Brimlet.exe: a WebSocket that stops
// reading while states are pushed costs the program no memory to speak of, a page that falls
// behind the notices is dropped while another page gets them all, and a page whose channel was
// closed connects again and is sent its picture afresh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { readFileSync } from 'node:fs';
import { BrimletSession, waitFor } from './support/brimlet_session.mjs';

// The bridge's own channel: the layer that runs the flows through the WebView2 host has none.
const bridgeLayer = (process.env.BRIMLET_E2E_HOST ?? 'bridge') === 'bridge';
let session;
before(async () => {
  if (!bridgeLayer) return;
  session = await BrimletSession.start({ windows: ['title=E2E Channel;rect=200,150,500,300'], host: 'bridge' });
  await waitFor('the first state document', async () => (await session.states())[0]);
});
after(async () => { await session?.stop(); });

// Resident memory of the Brimlet.exe process in KiB, as Linux counts it: wine runs the program
// in the process it was started as.
function brimletRssKb() {
  const pid = session.program.pid;
  assert.match(readFileSync(`/proc/${pid}/cmdline`, 'utf8'), /Brimlet\.exe/i, 'the process is Brimlet.exe');
  return Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
}

// A main-page WebSocket with the run's cookie and origin that, once open, never reads again.
async function stalledSocket() {
  const origin = new URL(session.origin);
  const key = new URL(session.address).searchParams.get('key');
  const socket = net.connect(Number(origin.port), '127.0.0.1');
  socket.write(`GET /ipc/main HTTP/1.1\r\nHost: ${origin.host}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
    'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n' +
    `Origin: ${origin.origin}\r\nCookie: brimlet-${origin.port}=${key}\r\n\r\n`);
  const answer = await new Promise((resolve, reject) => {
    socket.once('data', d => resolve(String(d)));
    socket.once('error', reject);
  });
  assert.match(answer, /^HTTP\/1\.1 101/);
  socket.pause();
  return socket;
}

const settle = () => new Promise(r => setTimeout(r, 1500));
// Counted and searched in the page: the states are too large to fetch them all.
const stateCount = () => session.page.evaluate(() => window.brimletReceived.filter(m => m.type === 'state').length);
const latestHasLayout = name => session.page.evaluate(n => {
  const last = window.brimletReceived.filter(m => m.type === 'state').at(-1);
  return !!last && last.state.layouts.some(l => l.name === n);
}, name);

test('a socket that stops reading while 1,500 large states are pushed leaves the memory where it was', { skip: !bridgeLayer }, async () => {
  const { page } = session;
  // A layout with a long name makes every state document over 100 KB.
  const name = 'N'.repeat(100000);
  await page.evaluate(n => window.ipc.postMessage(JSON.stringify({ action: 'save', name: n })), name);
  await waitFor('the layout in a state', () => latestHasLayout(name));
  const stalled = await stalledSocket();
  await settle();
  const before = brimletRssKb();

  const statesBefore = await stateCount();
  // Each "ready" is answered with a state; the save after them shows when all were handled.
  await page.evaluate(() => {
    for (let i = 0; i < 1500; ++i) window.ipc.postMessage('{"action":"ready"}');
    window.ipc.postMessage(JSON.stringify({ action: 'save', name: 'After the pushes' }));
  });
  await waitFor('the state after the pushes', () => latestHasLayout('After the pushes'), 120000);
  // The reading page too is sent only the newest of the states it had not yet read.
  console.log(`# the reading page received ${(await stateCount()) - statesBefore} of the states`);
  await settle();
  const after = brimletRssKb();
  console.log(`# Brimlet.exe resident ${before} KiB before, ${after} KiB after 1,500 pushes of ~100 KB with one socket stalled`);
  assert.ok(after - before < 8 * 1024, `grew by ${after - before} KiB`);
  stalled.destroy();
});

test('a message over the limit closes the channel, which connects again and says "ready"', { skip: !bridgeLayer }, async () => {
  const { page } = session;
  const statesBefore = await stateCount();
  await page.evaluate(() => window.ipc.postMessage('x'.repeat(9 * 1024 * 1024)));
  // Nothing else asks for a state: the one that comes is the answer to the new "ready".
  await waitFor('a fresh state after reconnecting', async () => (await stateCount()) > statesBefore, 20000);
  // And the channel carries messages again.
  const name = 'After reconnecting';
  await page.evaluate(n => window.ipc.postMessage(JSON.stringify({ action: 'save', name: n })), name);
  await waitFor('the layout saved over the new channel', () => latestHasLayout(name));
});

test('a page that falls behind the notices is dropped, then connects again and says "ready"', { skip: !bridgeLayer }, async () => {
  const { page } = session;
  const notices = p => p.evaluate(() => window.brimletReceived.filter(m => m.type === 'notify').length);
  // A second main page, which reads: it asks for the notices, one at a time as each comes. It
  // only keeps what it is sent, so that showing each long notice does not slow it down.
  const context = await session.browser.newContext();
  await context.addCookies(await page.context().cookies());
  const reader = await context.newPage();
  await reader.addInitScript(() => {
    window.brimletReceived = [];
    Object.defineProperty(window, 'brimletReceive', { configurable: true, get: () => m => window.brimletReceived.push(m), set: () => {} });
  });
  await reader.goto(`${session.origin}/index.html`);
  await waitFor('the second page\'s picture', () => reader.evaluate(() => window.brimletReceived.some(m => m.type === 'state')));
  const stalledBefore = await notices(page);
  // What the first page's channels send from now on.
  await page.evaluate(() => {
    window.sentFrames = [];
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (frame) { window.sentFrames.push(String(frame).slice(0, 40)); return send.call(this, frame); };
  });
  // Its thread kept busy, the first page reads nothing: for four times as long as the notices
  // took here (about 11 s), since nothing can tell a busy page that they have all been sent.
  await page.evaluate(() => { setTimeout(() => { const end = Date.now() + 45000; while (Date.now() < end) { /* busy */ } }, 0); });
  await new Promise(r => setTimeout(r, 500));

  // Each apply of a layout that does not exist is answered with a notice naming it: 500 KB
  // each, so 120 of them are well over what may wait for a page besides what the sockets hold.
  const applies = 120;
  const readerGot = await reader.evaluate(n => new Promise(resolve => {
    const name = 'M'.repeat(500000);
    const before = window.brimletReceived.filter(m => m.type === 'notify').length;
    let sent = 0, got = 0;
    const ask = () => window.ipc.postMessage(JSON.stringify({ action: 'apply', name: name + ' ' + sent++ }));
    const push = window.brimletReceived.push.bind(window.brimletReceived);
    window.brimletReceived.push = message => {
      push(message);
      if (message.type !== 'notify') return;
      if (!message.text.includes(name + ' ' + got + '\u201D')) resolve(`notice ${got} out of order`);
      if (++got === n) resolve(window.brimletReceived.filter(m => m.type === 'notify').length - before);
      else if (sent < n) ask();
    };
    ask();
    setTimeout(() => resolve(`only ${got} notices in 60 s`), 60000);
  }), applies);
  assert.equal(readerGot, applies, 'the reading page gets every notice, in order');

  // Free again, the first page reads what had reached it, finds its channel closed, connects
  // again and says "ready" before anything else.
  await waitFor('the first page free again', () => page.evaluate(() => true), 60000);
  const firstFrame = await waitFor('a frame on the new channel', () => page.evaluate(() => window.sentFrames[0]), 20000);
  assert.equal(firstFrame, 'm{"action":"ready"}');
  const stalledGot = (await notices(page)) - stalledBefore;
  console.log(`# the page that stopped reading received ${stalledGot} of ${applies} notices, the reading one all`);
  assert.ok(stalledGot < applies, 'the page that stopped reading was dropped');
  // And the new channel carries messages.
  const name = 'After being dropped';
  await page.evaluate(n => window.ipc.postMessage(JSON.stringify({ action: 'save', name: n })), name);
  await waitFor('the layout saved over the new channel', () => latestHasLayout(name));
  await context.close();
});
