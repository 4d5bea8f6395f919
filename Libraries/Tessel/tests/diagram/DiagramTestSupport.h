#pragma once

#include <Tessel/IViewFontMetricsProvider.h>

#include <Core/IRegisteredObject.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace JXV::worksheet::model::diagram::test {

// Measures without Qt, the same on every machine: every character (UTF-8 code point) is
// kCharWidthPerPoint units wide per point of the font, every text and line kLineHeightPerPoint
// units high per point; the box starts at the origin.
class FakeFontMetricsProvider : public IViewFontMetricsProvider, public AbstractRegisteredObject
{
public:
    static constexpr int kCharWidthPerPoint = 5;
    static constexpr int kLineHeightPerPoint = 10;

    static int characterCount(const std::string& utf8)
    {
        int count = 0;
        for (const char byte : utf8)
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
                ++count;
        return count;
    }

    exercise::Rectangle boundingRect(const Font& font, const UniString& text) const override
    {
        const int count = characterCount(text.toUtf8StdString());
        return {{0, 0}, clamped(std::int64_t(count) * font.pointSize() * kCharWidthPerPoint),
                clamped(std::int64_t(font.pointSize()) * kLineHeightPerPoint)};
    }

    int height(const Font& font) const override { return clamped(std::int64_t(font.pointSize()) * kLineHeightPerPoint); }

    // Huge fonts measure as the largest int, as a real font would stop somewhere.
    static int clamped(std::int64_t value)
    {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }
};

// The fake that counts its measurements.
class CountingFontMetricsProvider : public FakeFontMetricsProvider
{
public:
    exercise::Rectangle boundingRect(const Font& font, const UniString& text) const override
    {
        ++m_boundingRectCalls;
        return FakeFontMetricsProvider::boundingRect(font, text);
    }

    int height(const Font& font) const override
    {
        ++m_heightCalls;
        return FakeFontMetricsProvider::height(font);
    }

    std::size_t boundingRectCalls() const { return m_boundingRectCalls; }
    std::size_t heightCalls() const { return m_heightCalls; }
    std::size_t calls() const { return m_boundingRectCalls + m_heightCalls; }

private:
    mutable std::size_t m_boundingRectCalls = 0;
    mutable std::size_t m_heightCalls = 0;
};

// A text from UTF-8 bytes, embedded zeros and all.
inline UniString text(const std::string& utf8)
{
    return UniString(utf8.data(), utf8.size());
}

inline Font fontOf(int pointSize)
{
    Font font;
    font.setPointSize(pointSize);
    return font;
}

} // namespace JXV::worksheet::model::diagram::test
