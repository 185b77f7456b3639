/*
 * Checks two waiting loops with the clock replaced by callbacks: take_instance_mutex, which tries
 * to become the only running instance, and keep_looking, which searches for the running one's
 * window. The callbacks count tries and record pauses, so the tests take no real time.
 */
#include <gtest/gtest.h>

#include "app/single_instance.h"

namespace brimlet {
namespace {

// Plays a mutex that comes free on a chosen attempt. Since tries is raised before the comparison,
// the first attempt is 1 and a setting of 0 never matches.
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

// A failed attempt is followed by a pause even when it is the last, so 40 failures give 40 pauses,
// while success on attempt 40 gives 39. Attempt 41 is never reached.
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

// The hand-over looks for the running instance's window until it is there, a few seconds at most.
TEST(HandOverWindow, LooksAgainAfterEachPauseUntilFoundOrTheLimitHasPassed) {
    using std::chrono::milliseconds;
    struct Case {
        int found_on;  // 0: never
        milliseconds limit;
        bool found;
        int looks;
    };
    // A limit of 5000 ms allows 100 pauses and so 101 looks, the last one after the limit is used
    // up. A limit of zero still looks once.
    const Case cases[] = {{1, milliseconds(5000), true, 1},
                          {30, milliseconds(5000), true, 30},
                          {0, milliseconds(5000), false, 101},
                          {0, milliseconds(0), false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found_on);
        int looks = 0;
        milliseconds paused{0};
        bool found = keep_looking([&] { return ++looks == c.found_on; }, [&](milliseconds ms) { paused += ms; },
                                  c.limit);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(looks, c.looks);
        // There is one pause fewer than looks, because neither success nor giving up is followed
        // by another.
        EXPECT_EQ(paused, (c.looks - 1) * kHandOverLookPause);
    }
}

}  // namespace
}  // namespace brimlet
