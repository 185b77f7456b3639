#pragma once
// Resource ids of Brimlet.exe, shared by brimlet.rc and the code that loads them.
#define BRIMLET_IDI_APP 1            // brimlet.ico: what Explorer, the taskbar, title bars and the notification area show
#define BRIMLET_IDR_WINDOW_PNG 101   // window-256.png: the main window's icon
#define BRIMLET_IDR_WEBVIEW2_LOADER 103  // WebView2Loader.dll, written out and loaded at start
