#pragma once

#include <Richmark/Richmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One of the code pages RTF text is written in, as tables from its bytes to Unicode. The tables
// are built once per process from ICU's converters, so reading a byte never calls ICU. UTF-8
// (65001) is decoded without tables.
class RICHMARK_EXPORT code_page
{
public:
    // The code page with this number as Windows numbers them (the Windows and DOS pages, the Mac
    // pages from 10000, the ISO pages from 28591), where ICU has its converter; the Mac pages of
    // Japanese, Chinese and Korean text read as the Windows pages of the same character sets. A
    // page ICU cannot read is not readable(): its bytes past ASCII read as U+FFFD.
    static const code_page& numbered(int32_t number);

    // The code page a font's character set ("\fcharset") stands for; 0 when it names none.
    static int32_t of_charset(int32_t charset);

    int32_t number() const { return m_number; }
    bool readable() const { return m_readable; }
    bool is_utf8() const { return m_number == 65001; }

    // Whether the byte starts a two-byte character (only in the pages of East Asian scripts).
    bool is_lead(unsigned char byte) const { return m_lead[byte]; }

    // The character of one byte; U+FFFD for a byte the page leaves without one.
    char32_t single(unsigned char byte) const { return m_single[byte]; }

    // The character of a lead byte and the byte after it; 0 when the two make none.
    char32_t pair(unsigned char lead, unsigned char trail) const;

    // Text read in one piece (a font name, the title) as UTF-8.
    std::string decode(std::string_view bytes) const;

    explicit code_page(int32_t number);

private:
    int32_t m_number;
    bool m_readable = false;
    std::array<char32_t, 256> m_single{};
    std::array<bool, 256> m_lead{};
    std::array<int16_t, 256> m_leadIndex{};
    std::vector<char32_t> m_pairs; // 256 per lead byte, in the order of m_leadIndex
};

// Appends the UTF-8 form of c; a surrogate or a value past U+10FFFF gives U+FFFD.
RICHMARK_EXPORT void append_utf8(std::string& text, char32_t c);

// The number of bytes of the UTF-8 sequence this byte starts; 0 for a byte that starts none.
RICHMARK_EXPORT int utf8_length(unsigned char lead);

// The character of a whole UTF-8 sequence; U+FFFD for one that is overlong or names a surrogate.
RICHMARK_EXPORT char32_t utf8_character(const unsigned char* bytes, int length);
