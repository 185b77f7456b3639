// The toast page. It announces itself once loaded; the program holds toasts back until then.
window.ipc.postMessage(JSON.stringify({ action: 'ready' }));
