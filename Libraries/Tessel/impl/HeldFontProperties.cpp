/*
 * Reads JSON into an existing font record in place, provided the record is a FontProperties; any
 * other implementation fails the cast and returns false before the reader is used.
 */
#include <Tessel/impl/HeldFontProperties.h>

#include <Tessel/impl/FontProperties.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

bool readIntoHeldFont(IFontProperties& held, const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer& reader)
{
    auto* font = dynamic_cast<FontProperties*>(&held);
    return font && serialization::readInPlace(reader, typeid(IFontProperties), path, json, *font);
}

} // namespace JXV::worksheet::model
