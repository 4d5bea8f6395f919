// Color, the colour value of the document model, kept here for the geoboard's rubber bands.
#pragma once

// Kept in the exercise library, the lowest that needs it (the geoboard's rubber bands); the model
// links this library for it.

#include <Serialization/Json.h>
#include <Serialization/JsonValue.h>

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace JXV::worksheet::model {

// The colour value of the document model. Components are stored as given, without clamping: a
// colour whose components all lie in 0..255 is valid, any other is invalid.
class Color
{
public:
    Color() = default;
    Color(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    explicit Color(const QColor& color) : r(color.red()), g(color.green()), b(color.blue()), a(color.alpha()) {}
    // "#RRGGBB" or "#AARRGGBB". Text of another form gives (-1, -1, -1, -1), a pair that is no
    // hexadecimal number -1 in its component; an empty text throws std::out_of_range.
    explicit Color(const std::string& text);

    Color(const Color&) = default;
    Color& operator=(const Color&) = default;
    virtual ~Color() = default;

    bool isValid() const { return inByteRange(r) && inByteRange(g) && inByteRange(b) && inByteRange(a); }
    // An invalid colour gives an invalid QColor, whose channels all read back as 0.
    QColor toQColor() const { return QColor(r, g, b, a); }

    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color& other) const { return !(*this == other); }

    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 255;

private:
    static bool inByteRange(std::int32_t value) { return value >= 0 && value <= 255; }
    static std::int32_t hexPair(const std::string& text, std::size_t position);
};

namespace colors {
inline const Color black{0, 0, 0, 255};
inline const Color white{255, 255, 255, 255};
inline const Color red{255, 0, 0, 255};
inline const Color green{0, 255, 0, 255};
inline const Color blue{0, 0, 255, 255};
inline const Color lightGray{174, 173, 172, 255};
inline const Color gray{128, 128, 128, 255};
inline const Color invalid{-1, -1, -1, -1};
} // namespace colors

inline Color::Color(const std::string& text)
{
    const char first = text.at(0);
    if (first == '#' && text.size() == 9) {
        a = hexPair(text, 1);
        r = hexPair(text, 3);
        g = hexPair(text, 5);
        b = hexPair(text, 7);
    } else if (first == '#' && text.size() == 7) {
        r = hexPair(text, 1);
        g = hexPair(text, 3);
        b = hexPair(text, 5);
    } else {
        r = g = b = a = -1;
    }
}

// The standard conversion tolerates a leading blank or sign; the pair counts only when both
// characters were used.
inline std::int32_t Color::hexPair(const std::string& text, std::size_t position)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text.substr(position, 2), &used, 16);
        return used == 2 ? value : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// [r, g, b, a]
inline void to_json(serialization::Json& json, const Color& color)
{
    json = serialization::Json::array({color.r, color.g, color.b, color.a});
}

// Elements 0 to 3 as r, g, b, a: integers keep their low 32 bits, floating numbers are truncated,
// booleans give 0 or 1. A non-array fails with the JSON library's 305, an element of another type
// with 302, a shorter array with 401; further elements are ignored.
inline void from_json(const serialization::Json& json, Color& color)
{
    const auto& array = serialization::detail::requireArray(json, 4);
    Color result;
    result.r = serialization::detail::readInteger<std::int32_t>(array[0], true);
    result.g = serialization::detail::readInteger<std::int32_t>(array[1], true);
    result.b = serialization::detail::readInteger<std::int32_t>(array[2], true);
    result.a = serialization::detail::readInteger<std::int32_t>(array[3], true);
    color = result;
}

} // namespace JXV::worksheet::model
