#pragma once
// Resource ids of Brimlet.exe, shared by brimlet.rc and the code that loads them.
#define BRIMLET_IDI_APP 1            // brimlet.ico: what Explorer and the taskbar show
#define BRIMLET_IDR_WINDOW_PNG 101   // window-256.png: the main window's icon
#define BRIMLET_IDR_TRAY_PNG 102     // tray-32.png: the notification-area icon
#define BRIMLET_IDR_WEBVIEW2_LOADER 103  // WebView2Loader.dll, written out and loaded at start
