#include <gtest/gtest.h>

#include "app/single_instance.h"

namespace brimlet {
namespace {

struct Attempts {
    explicit Attempts(int free_on) : free_on_attempt(free_on) {}
    int free_on_attempt;  // 0: never
    int tries = 0;
    std::vector<std::chrono::milliseconds> pauses;

    bool run(bool wait) {
        return take_instance_mutex(
            wait, [&] { return ++tries == free_on_attempt; }, [&](std::chrono::milliseconds ms) { pauses.push_back(ms); });
    }
};

TEST(InstanceMutex, WithoutTheWaitFlagOneTakenAttemptAndOnePauseGiveUp) {
    Attempts taken(0);
    EXPECT_FALSE(taken.run(false));
    EXPECT_EQ(taken.tries, 1);
    EXPECT_EQ(taken.pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(150)});

    Attempts free(1);
    EXPECT_TRUE(free.run(false));
    EXPECT_TRUE(free.pauses.empty());
}

TEST(InstanceMutex, WithTheWaitFlagFortyAttemptsEachFollowedByItsPause) {
    Attempts never(0);
    EXPECT_FALSE(never.run(true));
    EXPECT_EQ(never.tries, 40);
    EXPECT_EQ(never.pauses.size(), 40u);

    // The old instance lets go on the last chance, or earlier: no pause after the success.
    for (int attempt : {2, 40}) {
        Attempts released(attempt);
        EXPECT_TRUE(released.run(true));
        EXPECT_EQ(released.tries, attempt);
        EXPECT_EQ(released.pauses.size(), static_cast<std::size_t>(attempt - 1));
    }
    Attempts too_late(41);
    EXPECT_FALSE(too_late.run(true));
}

}  // namespace
}  // namespace brimlet
