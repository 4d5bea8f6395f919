// CRandomGenerator, process-wide non-negative pseudo-random integers from the shared TinyMT32 state.
#pragma once

#include <Strata/StrataExport.h>

// Process-wide non-negative pseudo-random integers from the shared TinyMT32 state g_tinyMT, seeded
// from the clock when the library loads. The state is not synchronised: use it from one thread.
class STRATA_EXPORT CRandomGenerator
{
public:
    // Reseeds the shared state with the current time in seconds.
    CRandomGenerator();

    // Reseeds the shared state; the seed is taken as an unsigned 32-bit value.
    static void srand(int seed);
    // The next tempered output modulo 2^31 - 1: 0 to 2147483646.
    static int rand();

private:
    static CRandomGenerator m_instance;
};
