// A module loaded beside the tests: it reports the collators as this module sees them.
#include <Lexica/Collation.h>

extern "C" __attribute__((visibility("default"))) const void* lexicaProbeCollator(bool caseSensitive)
{
    return JXV::getCollator(caseSensitive);
}
