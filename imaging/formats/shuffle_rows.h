#pragma once

// Where the processor can shuffle 16 bytes at a time (SSSE3), rows of the byte-sized layouts have
// kernels of their own, chosen when the program runs; elsewhere portable loops give the same colours.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define TOVRIN_SHUFFLE_ROWS 1
#include <immintrin.h>

inline bool CanShuffleRows()
{
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}
#endif
