/*
 * Converts integer tree manipulations to JSON objects and back, accepting only a true number as
 * the type.
 */
#include <Kinetra/types/TreeManipulation.h>

#include <Kinetra/types/JsonRead.h>

namespace JXV::Kinetra {

namespace {

int readManipulationType(const Json& value)
{
    // Unlike an element, a boolean is no manipulation type.
    if (!value.is_number())
        throwJsonTypeError("number", value);
    return readJsonInt(value);
}

} // namespace

void to_json(Json& json, const TreeManipulation<int>& manipulation)
{
    json = Json::object();
    json["manipulationType"] = static_cast<std::int32_t>(manipulation.manipulationType);
    json["element"] = manipulation.element;
}

void from_json(const Json& json, TreeManipulation<int>& manipulation)
{
    const Json& object = requireJsonObject(json);
    const int type = readManipulationType(object.at("manipulationType"));
    const int element = readJsonInt(object.at("element"));
    // The cast keeps numbers that match no enumerator: a type of 7 is stored as 7, and to_json
    // writes 7 again.
    manipulation = {static_cast<TreeManipulationType>(type), element};
}

} // namespace JXV::Kinetra
