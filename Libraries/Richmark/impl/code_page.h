#pragma once

#include <Richmark/Richmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One of the code pages RTF text is written in, as tables from its bytes to Unicode. The tables
// are built once per process from ICU's converters, so reading a byte never calls ICU.
class RICHMARK_EXPORT code_page
{
public:
    // The Windows code page with this number: 1250 to 1258, 874, 932, 936, 949, 950, 437, 850 and
    // 10000 (Mac Roman). Any other number gives Windows-1252, the page RTF assumes.
    static const code_page& windows(int32_t number);

    // The code page a font's character set ("\fcharset") stands for; 0 when it names none.
    static int32_t of_charset(int32_t charset);

    int32_t number() const { return m_number; }

    // Whether the byte starts a two-byte character (only in the pages of East Asian scripts).
    bool is_lead(unsigned char byte) const { return m_lead[byte]; }

    // The character of one byte; U+FFFD for a byte the page leaves without one.
    char32_t single(unsigned char byte) const { return m_single[byte]; }

    // The character of a lead byte and the byte after it; 0 when the two make none.
    char32_t pair(unsigned char lead, unsigned char trail) const;

    explicit code_page(int32_t number);

private:
    int32_t m_number;
    std::array<char32_t, 256> m_single{};
    std::array<bool, 256> m_lead{};
    std::array<int16_t, 256> m_leadIndex{};
    std::vector<char32_t> m_pairs; // 256 per lead byte, in the order of m_leadIndex
};

// Appends the UTF-8 form of c; a surrogate or a value past U+10FFFF gives U+FFFD.
RICHMARK_EXPORT void append_utf8(std::string& text, char32_t c);
