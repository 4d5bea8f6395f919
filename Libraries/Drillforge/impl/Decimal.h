#pragma once

// Decimal arithmetic on stored and user-set numbers: 64-bit, saturating, never overflowing.

#include <cstdint>
#include <limits>
#include <string>

namespace JXV::generator::decimal {

inline constexpr std::int64_t kSaturated = std::numeric_limits<std::int64_t>::max();

// 10^exponent for 0 <= exponent <= 18; larger exponents saturate, negative ones give 1.
constexpr std::int64_t pow10(int exponent)
{
    if (exponent > 18)
        return kSaturated;
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

constexpr std::int64_t saturatingProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : kSaturated;
    return result;
}

// base^exponent for base >= 0 and exponent >= 0, saturating at kSaturated.
constexpr std::int64_t saturatingPower(std::int64_t base, std::int64_t exponent)
{
    if (base <= 1)
        return exponent <= 0 ? 1 : base;
    std::int64_t result = 1;
    for (std::int64_t i = 0; i < exponent && result != kSaturated; ++i)
        result = saturatingProduct(result, base);
    return result;
}

// The value of a text: the decimal number it begins with (an optional sign, then digits), 0 when it
// begins with none or the number leaves int.
inline int textValue(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (!anyDigit)
        return 0;
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

} // namespace JXV::generator::decimal
