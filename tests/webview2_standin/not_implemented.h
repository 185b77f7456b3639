#pragma once
#include <windows.h>

namespace standin {

// Every method the stand-in does not play answers this, and the log names the method, so a
// new call the host starts making shows up in the tests' log.
HRESULT not_implemented(const char* method);

}  // namespace standin
