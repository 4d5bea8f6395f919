/*
 * Turns item JSON whose sub-objects sit in a "Components" array, as entries with "Key" and
 * "Properties", into JSON where they are direct members carrying a "$(type)". The font, shape and
 * line-number rewrites share one path: takeComponent removes the entry, propertiesOf copies its
 * values, and a fresh object is filled and stored under the entry's key. The document is edited in
 * place, and a value that is missing or of the wrong kind is left out rather than reported.
 * migrateTextBoxItemJson runs migrateItemSubObjectsJson itself, while
 * migrateBaseItemComponentsJson works independently of both.
 */
#include <Tessel/LegacyJsonMigration.h>

#include <Drillforge/Color.h>
#include <Tessel/ITextItemLineNumbering.h>

#include <cstdint>
#include <optional>
#include <string>

namespace JXV::worksheet::model::legacyJsonMigration {

using serialization::Json;

namespace {

// The first component of that name, taken out of "Components"; null when there is none.
Json takeComponent(Json& json, const std::string& name)
{
    if (!json.is_object())
        return nullptr;
    const auto components = json.find("Components");
    if (components == json.end() || !components->is_array())
        return nullptr;
    const Json key(name);
    auto& array = components->get_ref<Json::array_t&>();
    for (auto it = array.begin(); it != array.end(); ++it) {
        if (!it->is_object())
            continue;
        const auto found = it->find("Key");
        if (found != it->end() && *found == key) {
            // Moved out before the erase destroys the slot. The immediate return matters too,
            // because the erase invalidates the loop's iterator.
            Json component = std::move(*it);
            array.erase(it);
            return component;
        }
    }
    return nullptr;
}

// The component's "Properties", or an empty object.
Json propertiesOf(const Json& component)
{
    const auto properties = component.find("Properties");
    if (properties == component.end() || !properties->is_object())
        return Json::object();
    return *properties;
}

// Null stands for both a non-object source and an absent name, so callers test one pointer. It
// points into source, which must outlive it.
const Json* memberOf(const Json& source, const char* name)
{
    if (!source.is_object())
        return nullptr;
    const auto found = source.find(name);
    return found == source.end() ? nullptr : &*found;
}

// An integer member's low 32 bits.
std::optional<std::int32_t> integerMember(const Json& source, const char* name)
{
    const Json* value = memberOf(source, name);
    if (!value)
        return std::nullopt;
    // The JSON library counts unsigned numbers as integers too, so they are excluded here and read
    // as 64-bit unsigned below. Both casts keep the low half, so 4294967295 becomes -1. A float
    // such as 12.0 yields nothing.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return static_cast<std::int32_t>(value->get<std::int64_t>());
    if (value->is_number_unsigned())
        return static_cast<std::int32_t>(value->get<std::uint64_t>());
    return std::nullopt;
}

void copyIntegerMember(const Json& source, const char* name, Json& target)
{
    if (const auto value = integerMember(source, name))
        target[name] = *value;
}

// A member already stored under the same key is replaced by the new object; when there is no such
// component it stays untouched.
void rewriteFontComponents(Json& json)
{
    static const char* const integers[] = {"height",       "width",         "escapement", "orientation",
                                           "weight",       "italic",        "underline",  "strikeOut",
                                           "charSet",      "outPrecision",  "clipPrecision", "quality",
                                           "pitchAndFamily"};
    for (const char* key : {"baseFontProperties", "fontProperties"}) {
        const Json component = takeComponent(json, key);
        if (!component.is_object())
            continue;
        const Json properties = propertiesOf(component);
        Json font = Json::object();
        font["$(type)"] = "FontProperties";
        for (const char* name : integers)
            copyIntegerMember(properties, name, font);
        if (const Json* faceName = memberOf(properties, "faceName"); faceName && faceName->is_string())
            font["faceName"] = *faceName;
        copyIntegerMember(properties, "color", font);
        json[key] = std::move(font);
    }
}

void rewriteShapeComponents(Json& json)
{
    for (const char* key : {"shape", "targetHandleRelative"}) {
        const Json component = takeComponent(json, key);
        if (!component.is_object())
            continue;
        const Json properties = propertiesOf(component);
        Json shape = Json::object();
        shape["$(type)"] = "ItemShape";
        for (const char* name : {"x", "y", "width", "height"})
            copyIntegerMember(properties, name, shape);
        // Unlike the integer members, the angle may be whole or fractional, and it is stored as a
        // double either way.
        if (const Json* angle = memberOf(properties, "rotationAngle"); angle && angle->is_number())
            shape["rotationAngle"] = angle->get<double>();
        json[key] = std::move(shape);
    }
}

// "#RRGGBB" or "#AARRGGBB" whose four components all read as bytes.
std::optional<Color> colorOfText(const std::string& text)
{
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    const Color color(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

void migrateItemSubObjectsJson(Json& json)
{
    if (json.is_object()) {
        const auto properties = json.find("Properties");
        if (properties != json.end() && properties->is_object())
            properties->erase("id");
        rewriteFontComponents(json);
        rewriteShapeComponents(json);
    }
    // Runs after the rewrites, so this object's members are settled before the loop walks them.
    // The walk also enters the new font and shape objects, and the components that were not taken,
    // whose "Properties" lose their "id" in the same way.
    if (json.is_object() || json.is_array())
        for (Json& value : json)
            if (value.is_object() || value.is_array())
                migrateItemSubObjectsJson(value);
}

void migrateTextBoxItemJson(Json& json)
{
    migrateItemSubObjectsJson(json);
    const Json component = takeComponent(json, "lineNumbers");
    if (!component.is_object())
        return;
    const Json properties = propertiesOf(component);
    Json numbering = Json::object();
    numbering["$(type)"] = "TextItemLineNumbering";
    if (const Json* active = memberOf(properties, "isActive"); active && active->is_boolean())
        numbering["isActive"] = *active;
    copyIntegerMember(properties, "startValue", numbering);
    // For -12345 the member is omitted, which gives the same output as a component that has no
    // stepSize.
    if (const auto step = integerMember(properties, "stepSize"); step && *step != -12345)
        numbering["stepSize"] = *step;
    if (const auto mode = integerMember(properties, "fontFamilyMode"))
        numbering["fontFamilyMode"] = serialization::enumNameTable<ITextItemLineNumbering::FontFamilyMode>().nameOfNumber(*mode);
    copyIntegerMember(properties, "fontSizePt", numbering);
    if (const Json* text = memberOf(properties, "textColor"); text && text->is_string())
        if (const auto color = colorOfText(text->get_ref<const Json::string_t&>()))
            numbering["textColor"] = Json::array({color->r, color->g, color->b, color->a});
    if (const auto placement = integerMember(properties, "placement"))
        numbering["placement"] = serialization::enumNameTable<ITextItemLineNumbering::Placement>().nameOfNumber(*placement);
    json["lineNumbers"] = std::move(numbering);
}

// Drops the component by ignoring the returned value. It looks at this object's own array without
// descending, and removes at most one entry.
void migrateBaseItemComponentsJson(Json& json)
{
    takeComponent(json, "replacementImage");
}

} // namespace JXV::worksheet::model::legacyJsonMigration
