// UnsetPropertyAccessException, a scene value read before the host set it.
#pragma once

#include <Kinetra/KinetraException.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ThrowBuilt.h>

namespace JXV::Kinetra {

// A scene value the host has to set was read while unset: "Property 'bounds' has to be set before!".
class JXV_KINETRA_EXPORT UnsetPropertyAccessException : public KinetraException
{
public:
    explicit UnsetPropertyAccessException(const UniString& propertyName);
};

} // namespace JXV::Kinetra
