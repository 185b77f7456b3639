/*
 * Provides the glide clock from the standard library alone, reading and sleeping on the same
 * steady clock, so changes to the wall clock do not shift frames.
 */
#include <thread>

#include "app/glide_thread.h"

namespace brimlet {
namespace {

class SteadyClock final : public GlideClock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep_until(std::chrono::steady_clock::time_point when) override { std::this_thread::sleep_until(when); }
};

}  // namespace

std::unique_ptr<GlideClock> make_glide_clock() { return std::make_unique<SteadyClock>(); }

}  // namespace brimlet
