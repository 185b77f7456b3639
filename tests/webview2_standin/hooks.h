#pragma once
// Failures a test asks for, from BRIMLET_STANDIN_FAIL at load or from the driver while running:
// a comma-separated list of NAME[#N][=HRESULT]. NAME is environment-now, environment-later,
// controller-now, controller-later (the N-th such call, the first when N is left out) or
// response (the next CreateWebResourceResponse). The HRESULT defaults to E_FAIL.
// environment-held and controller-held are no failures: that call's completion is held back
// for the rest of the process (a runtime that is slow to answer while the program quits).
#include <windows.h>

#include <string_view>

namespace standin {

enum class Hook { EnvironmentNow, EnvironmentLater, EnvironmentHeld, ControllerNow, ControllerLater, ControllerHeld, Response };

void add_hooks(std::string_view failures);
// Counts one call of this kind; the failure to give when a hook names it, else S_OK.
HRESULT take_hook(Hook hook);
// Counts one call of this kind; whether a hook names it.
inline bool take_held(Hook hook) { return take_hook(hook) != S_OK; }

}  // namespace standin
