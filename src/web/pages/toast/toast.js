// The toast page: draws the card the program sends, asks for its window to be sized, runs the
// countdown and says when the card has faded out.
import { buildCard, ringLength } from './card.js';

const tickMs = 16;
const sinkMs = 260;
const answerWaitMs = 800;  // after a button press, for the program's new toast

const wrap = document.getElementById('wrap');
let current = null;           // the card on the page, from buildCard
let windowVisible = false;
let leaving = false;
let pointerOnCard = false;
let countdown = 0;
let pendingHide = 0;
let left = 0;
let total = 0;
let lastTick = 0;

function send(message) {
  window.ipc.postMessage(JSON.stringify(message));
}

function stopCountdown() {
  clearInterval(countdown);
  countdown = 0;
}

function secondsOf(value) {
  return typeof value === 'number' && Number.isFinite(value) ? value : 3;
}

function restartAnimation(card, name) {
  card.classList.remove('waiting', 'rise', 'swap', 'sink');
  void card.offsetWidth;  // so that the same animation plays again
  card.classList.add(name);
}

function press() {
  const pressed = current;
  if (!pressed || leaving || !pressed.button || pressed.button.disabled) return;
  pressed.button.disabled = true;
  stopCountdown();
  send({ action: pressed.action });
  pendingHide = setTimeout(() => {
    pendingHide = 0;
    if (current === pressed) hide();
  }, answerWaitMs);
}

function hide() {
  stopCountdown();
  if (!current || leaving) return;
  leaving = true;
  const gone = current;
  restartAnimation(gone.card, 'sink');
  setTimeout(() => {
    if (current !== gone) return;
    wrap.replaceChildren();
    current = null;
    leaving = false;
    windowVisible = false;
    send({ action: 'hidden' });
  }, sinkMs);
}

function tick() {
  const now = performance.now();
  if (!pointerOnCard) left -= now - lastTick;
  lastTick = now;
  current?.ring?.setAttribute('stroke-dashoffset', String(ringLength * (1 - Math.max(0, left / total))));
  if (left <= 0) hide();
}

function toast(description) {
  stopCountdown();
  clearTimeout(pendingHide);
  pendingHide = 0;
  const built = buildCard(description, { onPress: press, onClose: hide });
  // On a window already up the new card is drawn at full strength and swaps in; otherwise it
  // waits unseen for toastShown to let it rise.
  if (!windowVisible) built.card.classList.add('waiting');
  built.card.addEventListener('pointerenter', () => { pointerOnCard = true; });
  built.card.addEventListener('pointerleave', () => { pointerOnCard = false; });
  wrap.replaceChildren(built.card);
  current = built;
  leaving = false;
  pointerOnCard = built.card.matches(':hover');
  // Measured at once: the window is still hidden, and hidden pages get no animation frames.
  const box = wrap.getBoundingClientRect();
  send({ action: 'size', w: Math.ceil(box.width), h: Math.ceil(box.height) });
}

function toastShown() {
  if (!current) return;
  restartAnimation(current.card, windowVisible ? 'swap' : 'rise');
  windowVisible = true;
  total = Math.max(1, secondsOf(current.seconds)) * 1000;
  left = total;
  lastTick = performance.now();
  stopCountdown();
  // A plain timer: a background window may get no animation frames.
  countdown = setInterval(tick, tickMs);
}

window.toast = toast;
window.toastShown = toastShown;
send({ action: 'ready' });
