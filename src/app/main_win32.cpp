// Brimlet.exe's entry point. A windowed program: the command line comes from the system.
#include "app/startup.h"

#ifndef BRIMLET_WEBVIEW2_DEV_TOOLS
#define BRIMLET_WEBVIEW2_DEV_TOOLS 0
#endif

int main() { return brimlet::run_program({.webview_dev_tools = BRIMLET_WEBVIEW2_DEV_TOOLS != 0}); }
