/*
 * Defines the destructors of two exception types out of line, in this library.
 */
#include <Vistrel/HostExceptions.h>

namespace JXV::Media {
AudioException::~AudioException() = default;
} // namespace JXV::Media

namespace JXV::worksheet {
ZadozudevSerializationException::~ZadozudevSerializationException() = default;
} // namespace JXV::worksheet
