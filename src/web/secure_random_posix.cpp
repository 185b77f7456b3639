#include "web/secure_random.h"

#include <sys/random.h>

#include <cerrno>

namespace brimlet {

bool secure_random_bytes(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        ssize_t n = getrandom(out.data() + filled, out.size() - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace brimlet
