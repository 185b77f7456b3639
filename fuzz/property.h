#pragma once
// A property a fuzz target checks on every input. A violation is reported in words that
// scripts/fuzz counts, then stops the run the way a crash does, keeping the input.
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                            \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "PROPERTY VIOLATED: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
