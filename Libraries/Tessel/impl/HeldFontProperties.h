#pragma once

#include <Tessel/IFontProperties.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>

#include <memory>

namespace JXV::worksheet::model {

// The font record an item keeps for good beside its base font: what is set or read is copied into it,
// so the item's relay of its changes stays connected.

// Copies the values of given into held; an empty pointer or held itself changes nothing. The copy
// reports at most one change of held.
inline void copyIntoHeldFont(const std::shared_ptr<IFontProperties>& held,
                             const std::shared_ptr<IFontProperties>& given)
{
    if (given && given != held)
        *held = *given;
}

// Reads json straight into held where reading a new record and copying it would give the same; false,
// with nothing read, where it cannot.
bool readIntoHeldFont(IFontProperties& held, const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer& reader);

} // namespace JXV::worksheet::model
