/*
 * Checked reading of JSON values for the value types, plus the error for numbers that cannot be
 * written. Wrong types, short arrays and missing keys throw the JSON library's own exception
 * classes, with its ids and wording, while numbers outside the int range and non-finite numbers
 * throw KinetraException. A caller that wants to handle every failure must therefore expect both
 * families.
 */
#include <Kinetra/types/JsonRead.h>

#include <Kinetra/KinetraException.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace JXV::Kinetra {

void throwJsonTypeError(const char* expected, const Json& value)
{
    throw Json::type_error::create(302, std::string("type must be ") + expected + ", but is " + value.type_name(),
                                   nullptr);
}

bool readJsonBool(const Json& value)
{
    if (!value.is_boolean())
        throwJsonTypeError("boolean", value);
    return value.get<bool>();
}

double readJsonNumber(const Json& value)
{
    if (!value.is_number())
        throwJsonTypeError("number", value);
    return value.get<double>();
}

namespace {

[[noreturn]] void throwOutsideIntRange(const std::string& number, const std::string& name)
{
    // An empty name means the caller gave none, so the message leaves out the "of" part.
    if (name.empty())
        JXV_THROW(KinetraException, "Number '" + number + "' is outside the int range");
    JXV_THROW(KinetraException, "Number '" + number + "' of '" + name + "' is outside the int range");
}

std::string numberText(double number)
{
    // The shortest form of a double that reads back exactly takes at most 24 characters, so 32 are
    // enough. Infinity and NaN come out as "inf" and "nan".
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number);
    return std::string(text, written.ptr);
}

} // namespace

int readJsonInt(const Json& value)
{
    return readJsonInt(value, std::string());
}

int readJsonInt(const Json& value, const std::string& name)
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    switch (value.type())
    {
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: {
        // Compared in the wide type before the cast, because narrowing first would turn 4294967296
        // into 0.
        const auto number = value.get<Json::number_integer_t>();
        if (number < lowest || number > highest)
            throwOutsideIntRange(std::to_string(number), name);
        return static_cast<int>(number);
    }
    case Json::value_t::number_unsigned: {
        const auto number = value.get<Json::number_unsigned_t>();
        // An unsigned number has no lower bound to check; the limit is cast so that both sides are
        // unsigned.
        if (number > static_cast<Json::number_unsigned_t>(highest))
            throwOutsideIntRange(std::to_string(number), name);
        return static_cast<int>(number);
    }
    case Json::value_t::number_float: {
        // The fraction is cut off before the range check, so 2147483647.9 reads as 2147483647,
        // while 2147483648.0 is refused. The error quotes the number as it was before the cut.
        const double number = std::trunc(value.get<double>());
        // NaN fails both comparisons, so it lands here too.
        if (!(number >= static_cast<double>(lowest) && number <= static_cast<double>(highest)))
            throwOutsideIntRange(numberText(value.get<double>()), name);
        return static_cast<int>(number);
    }
    default:
        throwJsonTypeError("number", value);
    }
}

const Json& requireJsonArray(const Json& value)
{
    if (!value.is_array())
        throwJsonTypeError("array", value);
    return value;
}

const Json& requireJsonObject(const Json& value)
{
    if (!value.is_object())
        throwJsonTypeError("object", value);
    return value;
}

const Json& readJsonArray(const Json& value, std::size_t size)
{
    if (!value.is_array())
        throw Json::type_error::create(
            305, std::string("cannot use operator[] with a numeric argument with ") + value.type_name(), nullptr);
    // Reports the first missing index: one element where two are needed gives "array index 1".
    // Longer arrays pass.
    if (value.size() < size)
        throw Json::out_of_range::create(401, "array index " + std::to_string(value.size()) + " is out of range",
                                         nullptr);
    return value;
}

const Json* findJsonKey(const Json& object, const std::string& key)
{
    if (!object.is_object())
        throw Json::type_error::create(
            305, std::string("cannot use operator[] with a string argument with ") + object.type_name(), nullptr);
    const auto found = object.find(key);
    // Null means that the key is absent; a key whose value is JSON null still gives a pointer. The
    // pointer refers into the object, so it must not outlive it.
    return found == object.end() ? nullptr : &*found;
}

const Json& readJsonKey(const Json& object, const std::string& key)
{
    if (const Json* member = findJsonKey(object, key))
        return *member;
    throw Json::out_of_range::create(403, "key '" + key + "' not found", nullptr);
}

// Does not test the value itself; the caller decides that it is non-finite.
void failNonFiniteNumber(double value, const char* name)
{
    JXV_THROW(KinetraException, "Cannot write the non-finite number '" + numberText(value) + "' of '" + name + "'");
}

} // namespace JXV::Kinetra
