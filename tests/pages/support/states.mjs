// State documents as the program sends them, for the page tests: a laptop with two alike
// monitors, three layouts on two sets of screens, and a realistic desktop.
export const LAPTOP = { uuid: '3A7F0C2B9D41E685', name: 'Built-in Display', frame: { x: 0, y: 0, w: 1920, h: 1200 } };
export const DELL_1 = { uuid: '8C1D5E2F70A4B396', name: 'DELL U2720Q (1)', frame: { x: 1920, y: -240, w: 2560, h: 1440 } };
export const DELL_2 = { uuid: 'D04B6A9E13C7F582', name: 'DELL U2720Q (2)', frame: { x: 4480, y: -240, w: 2560, h: 1440 } };
export const HOME_TV = { uuid: '5E90A1B7C3D2F468', name: 'LG HDR 4K', frame: { x: -3840, y: 0, w: 3840, h: 2160 } };

export const EXE = {
  outlook: 'C:\\Program Files\\Microsoft Office\\root\\Office16\\OUTLOOK.EXE',
  edge: 'C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe',
  code: 'C:\\Users\\ana\\AppData\\Local\\Programs\\Microsoft VS Code\\Code.exe',
  teams: 'C:\\Users\\ana\\AppData\\Local\\Microsoft\\Teams\\current\\Teams.exe',
  spotify: 'C:\\Users\\ana\\AppData\\Roaming\\Spotify\\Spotify.exe',
  terminal: 'C:\\Program Files\\WindowsApps\\Microsoft.WindowsTerminal\\WindowsTerminal.exe',
  explorer: 'C:\\Windows\\explorer.exe',
};

export function win(app, exe, title, screen, unit, extra = {}) {
  return { app, bundleID: exe, title, screen: screen.uuid, screenName: screen.name, unit, ...extra };
}

const screensOf = (...list) => list.map(s => ({ uuid: s.uuid, name: s.name, frame: { ...s.frame } }));

export function officeWindows() {
  return [
    win('Microsoft Outlook', EXE.outlook, 'Inbox - ana@northwind.example - Outlook', DELL_1, { x: 0, y: 0, w: 0.5, h: 1 }),
    win('Microsoft Edge', EXE.edge, 'Pull requests · northwind/brimlet - Microsoft Edge', DELL_1, { x: 0.5, y: 0, w: 0.5, h: 1 }),
    win('Visual Studio Code', EXE.code, 'main.js - brimlet - Visual Studio Code', DELL_2, { x: 0, y: 0, w: 0.62, h: 1 }),
    win('Visual Studio Code', EXE.code, 'stage.css - brimlet - Visual Studio Code', DELL_2, { x: 0.62, y: 0, w: 0.38, h: 0.6 }),
    win('Windows Terminal', EXE.terminal, 'PowerShell', DELL_2, { x: 0.62, y: 0.6, w: 0.38, h: 0.4 }),
    win('Microsoft Teams', EXE.teams, 'Chat | Microsoft Teams', LAPTOP, { x: 0.05, y: 0.05, w: 0.6, h: 0.85 }),
    win('Spotify', EXE.spotify, 'Spotify Premium', LAPTOP, { x: 0.55, y: 0.3, w: 0.42, h: 0.62 }, { launch: false }),
  ];
}

export function officeState() {
  const three = screensOf(LAPTOP, DELL_1, DELL_2);
  return {
    layouts: [
      { name: 'Focus', autoApply: false, matchesCurrent: true, screens: three, windows: [
        win('Visual Studio Code', EXE.code, 'main.js - brimlet - Visual Studio Code', DELL_1, { x: 0, y: 0, w: 1, h: 1 }, { maximized: true }),
        win('Microsoft Edge', EXE.edge, 'MDN Web Docs - Microsoft Edge', DELL_2, { x: 0.1, y: 0.05, w: 0.8, h: 0.9 }),
      ] },
      { name: 'Home desk', autoApply: true, matchesCurrent: false, screens: screensOf(LAPTOP, HOME_TV), windows: [
        win('Spotify', EXE.spotify, 'Spotify Premium', HOME_TV, { x: 0.25, y: 0.2, w: 0.5, h: 0.6 }),
        win('File Explorer', EXE.explorer, 'Downloads', LAPTOP, { x: 0.1, y: 0.1, w: 0.6, h: 0.7 }),
      ] },
      { name: 'Office', autoApply: true, matchesCurrent: true, screens: three, windows: officeWindows() },
    ],
    screens: three,
    current: officeWindows(),
    suggestedName: 'Office',
    lastApplied: 'Office',
    trusted: true,
    launchAtLogin: true,
    update: { status: 'idle', version: null, notes: null, changes: null, automatic: true, current: '1.4' },
    tourDone: true,
    demoDone: true,
  };
}

// A first start: no layouts yet.
export function freshState() {
  const state = officeState();
  return { ...state, layouts: [], lastApplied: null, suggestedName: 'Office' };
}

// Two alike screens side by side with three windows, for the editable stage.
export const SCREEN_A = { uuid: 'AAAAAAAAAAAAAAAA', name: 'Left screen', frame: { x: 0, y: 0, w: 1920, h: 1080 } };
export const SCREEN_B = { uuid: 'BBBBBBBBBBBBBBBB', name: 'Right screen', frame: { x: 1920, y: 0, w: 1920, h: 1080 } };
const desk = (app, screen, unit) => ({ app, bundleID: `C:\\Apps\\${app}.exe`, title: `${app} window`, screen: screen.uuid, screenName: screen.name, unit });

export function deskState() {
  const screens = [SCREEN_A, SCREEN_B];
  return {
    ...officeState(),
    screens,
    layouts: [{ name: 'Desk', autoApply: false, matchesCurrent: true, screens, windows: [
      desk('Notes', SCREEN_A, { x: 0.1, y: 0.1, w: 0.3, h: 0.3 }),
      desk('Mail', SCREEN_A, { x: 0.5, y: 0.5, w: 0.4, h: 0.4 }),
      desk('Editor', SCREEN_B, { x: 0.2, y: 0.2, w: 0.5, h: 0.5 }),
    ] }],
    lastApplied: 'Desk',
  };
}
