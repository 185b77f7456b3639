// The main page: draws each state document the program pushes, sends the user's actions back.
let latest = null;

window.brimletReceive = message => {
  if (message?.type === 'state') latest = message.state;
};

window.ipc.postMessage(JSON.stringify({ action: 'ready' }));
