// Brimlet's own change list, newest first, as the what's-new dialog shows it. An item with
// `only` is limited to one system; this page shows the items for Windows (see versions.js).
export const CHANGELOG = [
  { version: '1.4', date: 'Dec 13, 2026', items: [
    { text: 'A quicker start: the first time you open Brimlet, it saves the windows you have open and shows you, with your own windows, how it puts them back. The quick tour is still under Settings.' },
    { text: 'After your first layout, a tip shows how to see it work for yourself.' },
    { text: 'Every so often, a short note says how many times Brimlet has put your windows back.' },
    { text: 'A calmer layout view: each app’s “Open if closed” switch shows when you point at it, or when it’s off.' },
  ] },
  { version: '1.3.14', date: 'Nov 10, 2026', items: [
    { text: 'Changed your mind? After your windows are arranged, a message shows the apps that moved, with an Undo button for 7 seconds. Undo puts every window back where it was, and Redo arranges them again. If an app couldn’t be opened, you’ll see that in a second message.' },
  ] },
  { version: '1.3.11', date: 'Oct 27, 2026', items: [
    { text: 'Fine-tune a layout without touching your real windows: drag a window in the preview to move it (even to another screen), or drag its corner to resize. It snaps to the screen’s edges and middle, and right up against your other windows.' },
  ] },
  { version: '1.3.9', date: 'Oct 27, 2026', items: [
    { text: 'Every window gets its own card with its name, and an app’s windows sit side by side, so two Roam rooms are easy to tell apart.' },
  ] },
  { version: '1.3.8', date: 'Oct 27, 2026', items: [
    { text: 'Check for Updates just checks: when there’s a new version it shows what’s in it, and you choose when to update.' },
  ] },
  { version: '1.3.7', date: 'Oct 27, 2026', items: [
    { text: 'Screens go by names you know, like “MacBook + iPad” or “MacBook + 2 × DELL”, and are never cut off.' },
    { text: 'Browsers no longer show whichever tab happened to be open when you saved.' },
  ] },
  { version: '1.3.6', date: 'Oct 27, 2026', items: [
    { text: 'Applying a layout is a little show: your windows gather in the middle of the screen, then take turns gliding out to their spots, going round clockwise.' },
  ] },
  { version: '1.3.5', date: 'Oct 27, 2026', items: [
    { text: 'What’s new: this list, right in the app.' },
  ] },
  { version: '1.3.2', date: 'Oct 26, 2026', items: [
    { text: 'Auto-apply is explained at the top of each layout: it puts your windows back by itself whenever that set of screens is connected.' },
  ] },
  { version: '1.3.1', date: 'Oct 26, 2026', items: [
    { text: 'Windows land exactly where you set them: lined up with screen edges, and never spilling onto the next screen.' },
    { text: 'Windows that are already in the right spot are left alone.' },
    { text: 'Apps from the Microsoft Store, like WhatsApp, show their real icon.', only: 'windows' },
  ] },
  { version: '1.1', date: 'Oct 23, 2026', items: [
    { text: 'A fresh new look.' },
    { text: 'Updates download and install quietly in the background.' },
  ] },
  { version: '1.0', date: 'Oct 20, 2026', items: [
    { text: 'Save where your windows go for each set of screens, and get them back with one click, when screens connect, or when your computer wakes.' },
  ] },
];

export const NEWEST_VERSION = CHANGELOG[0].version;
