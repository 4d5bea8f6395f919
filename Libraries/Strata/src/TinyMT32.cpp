/*
 * Produces 32-bit pseudo-random numbers from four state words. The caller sets mat1, mat2 and tmat
 * first, because both seeding functions copy them into the state and later steps read them again.
 * After seeding, each number takes one state step followed by tempering. An unseeded zero state,
 * such as the initial g_tinyMT, yields only zeros.
 */
#include <Strata/TinyMT32.h>

#include <algorithm>

extern "C" {
tinymt32_t g_tinyMT = {};
}

namespace {

constexpr uint32_t kShift0 = 1;
constexpr uint32_t kShift1 = 10;
constexpr uint32_t kShift8 = 8;
constexpr uint32_t kMask = 0x7fffffffU;
constexpr unsigned kMinLoop = 8;
constexpr unsigned kPreLoop = 8;
constexpr unsigned kStateWords = 4;

void advanceState(tinymt32_t* random)
{
    uint32_t* status = random->status;
    uint32_t y = status[3];
    uint32_t x = (status[0] & kMask) ^ status[1] ^ status[2];
    x ^= x << kShift0;
    y ^= (y >> kShift0) ^ x;
    status[0] = status[1];
    status[1] = status[2];
    status[2] = x ^ (y << kShift1);
    status[3] = y;
    // A mask without a branch: 0 for an even y and 0xffffffff for an odd one, so mat1 and mat2 are
    // mixed in only when y is odd.
    const uint32_t lowBitMask = 0U - (y & 1U);
    status[1] ^= lowBitMask & random->mat1;
    status[2] ^= lowBitMask & random->mat2;
}

// Only reads the state; without a step in between, it would give the same number again.
uint32_t temperedOutput(const tinymt32_t* random)
{
    const uint32_t* status = random->status;
    uint32_t t0 = status[3];
    const uint32_t t1 = status[0] + (status[2] >> kShift8);
    t0 ^= t1;
    if (t1 & 1U)
        t0 ^= random->tmat;
    return t0;
}

// An all-zero state (the top bit of word 0 aside) would stay zero for ever.
void certifyPeriod(tinymt32_t* random)
{
    uint32_t* status = random->status;
    if ((status[0] & kMask) == 0 && status[1] == 0 && status[2] == 0 && status[3] == 0) {
        status[0] = 'T';
        status[1] = 'I';
        status[2] = 'N';
        status[3] = 'Y';
    }
}

void loadParameters(tinymt32_t* random, uint32_t first)
{
    random->status[0] = first;
    random->status[1] = random->mat1;
    random->status[2] = random->mat2;
    random->status[3] = random->tmat;
}

void finishSeeding(tinymt32_t* random)
{
    certifyPeriod(random);
    for (unsigned i = 0; i < kPreLoop; ++i)
        advanceState(random);
}

uint32_t arrayMix1(uint32_t x) { return (x ^ (x >> 27)) * 1664525U; }
uint32_t arrayMix2(uint32_t x) { return (x ^ (x >> 27)) * 1566083941U; }

} // namespace

extern "C" {

void tinymt32_init(tinymt32_t* random, uint32_t seed)
{
    loadParameters(random, seed);
    uint32_t* status = random->status;
    // The index wraps over the four words: steps 1 to 3 change words 1 to 3, step 4 changes word 0
    // from word 3, and steps 5 to 7 change words 1 to 3 again.
    for (unsigned i = 1; i < kMinLoop; ++i) {
        const uint32_t previous = status[(i - 1) & 3];
        status[i & 3] ^= i + 1812433253U * (previous ^ (previous >> 30));
    }
    finishSeeding(random);
}

void tinymt32_init_by_array(tinymt32_t* random, const uint32_t key[], int keyLength)
{
    constexpr unsigned lag = 1;
    constexpr unsigned mid = 1;
    constexpr unsigned size = kStateWords;
    // A null key or a length of zero or less counts as an empty key.
    const unsigned length = keyLength > 0 && key ? static_cast<unsigned>(keyLength) : 0U;
    uint32_t* st = random->status;

    loadParameters(random, 0);
    // Enough rounds for each key word, and at least 8, one of which is done before the loop. A key
    // of 2 words gives 7 loop rounds, the last 5 adding 0 for the key; one of 10 words gives 10.
    unsigned count = std::max(length + 1, kMinLoop);
    uint32_t r = arrayMix1(st[0] ^ st[mid % size] ^ st[(size - 1) % size]);
    st[mid % size] += r;
    r += length;
    st[(mid + lag) % size] += r;
    st[0] = r;
    --count;

    unsigned i = 1;
    for (unsigned j = 0; j < count; ++j) {
        r = arrayMix1(st[i % size] ^ st[(i + mid) % size] ^ st[(i + size - 1) % size]);
        st[(i + mid) % size] += r;
        r += (j < length ? key[j] : 0U) + i;
        st[(i + mid + lag) % size] += r;
        st[i % size] = r;
        i = (i + 1) % size;
    }
    // Goes on from the i that the first loop left; starting again at another word would change the
    // sequence for a given key.
    for (unsigned j = 0; j < size; ++j) {
        r = arrayMix2(st[i % size] + st[(i + mid) % size] + st[(i + size - 1) % size]);
        st[(i + mid) % size] ^= r;
        r -= i;
        st[(i + mid + lag) % size] ^= r;
        st[i % size] = r;
        i = (i + 1) % size;
    }
    finishSeeding(random);
}

uint32_t tinymt32_generate_uint32(tinymt32_t* random)
{
    advanceState(random);
    return temperedOutput(random);
}

} // extern "C"
