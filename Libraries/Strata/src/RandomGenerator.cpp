/*
 * Draws pseudo-random integers from one TinyMT32 state, seeded from the clock on construction and
 * restarted by srand.
 */
#include <Strata/RandomGenerator.h>

#include <Strata/TinyMT32.h>

#include <QDateTime>

namespace {

constexpr uint32_t kRandModulus = 2147483647U;

} // namespace

CRandomGenerator CRandomGenerator::m_instance;

CRandomGenerator::CRandomGenerator()
{
    tinymt32_init(&g_tinyMT, static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch()));
}

void CRandomGenerator::srand(int seed) { tinymt32_init(&g_tinyMT, static_cast<uint32_t>(seed)); }

// The remainder lies in 0 to 2147483646, so the cast cannot turn negative: 4294967295 gives 1.
int CRandomGenerator::rand() { return static_cast<int>(tinymt32_generate_uint32(&g_tinyMT) % kRandModulus); }
