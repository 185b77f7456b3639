#pragma once
// Failures a test asks for, from BRIMLET_STANDIN_FAIL at load or from the driver while running:
// a comma-separated list of NAME[#N][=HRESULT]. NAME is environment-now, environment-later,
// controller-now, controller-later (the N-th such call, the first when N is left out) or
// response (the next CreateWebResourceResponse). The HRESULT defaults to E_FAIL.
#include <windows.h>

#include <string_view>

namespace standin {

enum class Hook { EnvironmentNow, EnvironmentLater, ControllerNow, ControllerLater, Response };

void add_hooks(std::string_view failures);
// Counts one call of this kind; the failure to give when a hook names it, else S_OK.
HRESULT take_hook(Hook hook);

}  // namespace standin
