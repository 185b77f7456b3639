// Brimlet.exe's entry point. A windowed program: the command line comes from the system.
#include "app/startup.h"

int main() { return brimlet::run_program(); }
