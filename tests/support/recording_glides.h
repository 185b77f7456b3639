#pragma once
// Records the glides the dispatcher asks for instead of starting threads.
#include <vector>

#include "engine/glide.h"

namespace brimlet::testing {

class RecordingGlides : public GlideStarter {
public:
    bool can_start = true;  // false: as if no thread could be started
    std::vector<GlidePlan> started;
    int stops = 0;
    int stale_waits = 0;

    bool start(GlidePlan plan) override {
        if (!can_start) return false;
        started.push_back(std::move(plan));
        return true;
    }
    void stop() override { ++stops; }
    void finish_stale() override { ++stale_waits; }
};

}  // namespace brimlet::testing
