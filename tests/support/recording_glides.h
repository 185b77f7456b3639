#pragma once
// Records the glides the dispatcher asks for instead of starting threads.
#include <vector>

#include "engine/glide.h"

namespace brimlet::testing {

class RecordingGlides : public GlideStarter {
public:
    bool can_start = true;  // false: as if no thread could be started
    std::vector<GlidePlan> started;

    bool start(GlidePlan plan) override {
        if (!can_start) return false;
        started.push_back(std::move(plan));
        return true;
    }
};

}  // namespace brimlet::testing
