// The Tiny Mersenne Twister, 32-bit variant, with C linkage and one shared state g_tinyMT.
#pragma once
// The Tiny Mersenne Twister, 32-bit variant (Saito and Matsumoto), with C linkage so that any code
// can seed or parameterise the one shared state g_tinyMT.

#include <Strata/StrataExport.h>

#include <stdint.h>

extern "C" {

struct TINYMT32_T
{
    uint32_t status[4];
    uint32_t mat1;
    uint32_t mat2;
    uint32_t tmat;
};
typedef struct TINYMT32_T tinymt32_t;

// Zero-initialised: its parameters stay 0 unless code outside sets them before seeding.
STRATA_EXPORT extern tinymt32_t g_tinyMT;

// Seeds from one integer; the parameters are read from the record.
STRATA_EXPORT void tinymt32_init(tinymt32_t* random, uint32_t seed);
// Seeds from an array of integers.
STRATA_EXPORT void tinymt32_init_by_array(tinymt32_t* random, const uint32_t key[], int keyLength);
// Advances the state by one step and returns the tempered output.
STRATA_EXPORT uint32_t tinymt32_generate_uint32(tinymt32_t* random);

} // extern "C"
