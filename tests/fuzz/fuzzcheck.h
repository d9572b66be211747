// What a fuzz target does when a rule is broken: say which, and stop so the input is kept.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);       \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
