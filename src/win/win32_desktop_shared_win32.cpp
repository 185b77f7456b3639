#include "win/win32_api_impl.h"
#include "win/win32_desktop.h"

namespace brimlet {

std::shared_ptr<Desktop> make_shared_win32_desktop() {
    struct Owned {
        Win32ApiImpl api;
        Win32Desktop desktop{api};
    };
    auto owned = std::make_shared<Owned>();
    return std::shared_ptr<Desktop>(owned, &owned->desktop);
}

}  // namespace brimlet
