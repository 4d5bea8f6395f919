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

[[noreturn]] void throwOutsideIntRange(const std::string& number)
{
    JXV_THROW(KinetraException, "Number '" + number + "' is outside the int range");
}

} // namespace

int readJsonInt(const Json& value)
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    switch (value.type())
    {
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: {
        const auto number = value.get<Json::number_integer_t>();
        if (number < lowest || number > highest)
            throwOutsideIntRange(std::to_string(number));
        return static_cast<int>(number);
    }
    case Json::value_t::number_unsigned: {
        const auto number = value.get<Json::number_unsigned_t>();
        if (number > static_cast<Json::number_unsigned_t>(highest))
            throwOutsideIntRange(std::to_string(number));
        return static_cast<int>(number);
    }
    case Json::value_t::number_float: {
        const double number = std::trunc(value.get<double>());
        // NaN fails both comparisons, so it lands here too.
        if (!(number >= static_cast<double>(lowest) && number <= static_cast<double>(highest)))
        {
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, value.get<double>());
            throwOutsideIntRange(std::string(text, written.ptr));
        }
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

} // namespace JXV::Kinetra
