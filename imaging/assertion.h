#pragma once

#include <cstdio>
#include <cstdlib>

// A programming error stops the program in every build, release ones included: carrying on would
// only crash later, further from the cause.
#define TOVRIN_ASSERT(condition, message)                                                                              \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, message);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
