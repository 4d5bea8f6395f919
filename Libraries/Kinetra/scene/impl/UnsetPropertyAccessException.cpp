/*
 * Builds the message for a property read too early, e.g. "Property 'bounds' has to be set
 * before!".
 */
#include <Kinetra/scene/UnsetPropertyAccessException.h>

namespace JXV::Kinetra {

UnsetPropertyAccessException::UnsetPropertyAccessException(const UniString& propertyName)
    : KinetraException("Property '" + propertyName.toUtf8StdString() + "' has to be set before!")
{
}

} // namespace JXV::Kinetra
