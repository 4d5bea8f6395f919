#include <Exercise/VariantValue.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace JXV::exercise {

VariantValue::VariantValue(NumberType numberType, std::string text) : numberType(numberType), text(std::move(text)) {}

VariantValue VariantValue::fromInt(int value)
{
    return VariantValue(NumberType::Integer, std::to_string(value));
}

int VariantValue::toInt() const
{
    // The rules of std::stoi, without an exception for every text that is no number.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || !std::in_range<int>(number))
        return 0;
    return static_cast<int>(number);
}

bool VariantValue::operator==(const VariantValue& other) const
{
    return numberType == other.numberType && text == other.text;
}

} // namespace JXV::exercise
