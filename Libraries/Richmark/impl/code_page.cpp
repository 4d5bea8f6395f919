#include "code_page.h"

#include <unicode/ucnv.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr char32_t replacement = 0xFFFD;

// The number of a page ICU knows under the name returned; 1252 for the pages it is not asked for.
int32_t supported(int32_t number)
{
    switch (number) {
    case 437:
    case 850:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 10000:
        return number;
    default:
        return number >= 1250 && number <= 1258 ? number : 1252;
    }
}

std::string icuName(int32_t number)
{
    if (number == 10000)
        return "macintosh";
    if (number == 437 || number == 850)
        return "ibm-" + std::to_string(number);
    return "windows-" + std::to_string(number);
}

// The one character the bytes make, or 0.
char32_t decoded(UConverter* converter, const char* bytes, int32_t size)
{
    ucnv_resetToUnicode(converter);
    UChar units[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 4, bytes, size, &error);
    if (U_FAILURE(error))
        return 0;
    if (length == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF))
        return units[0];
    if (length == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return 0;
}

} // namespace

code_page::code_page(int32_t number)
    : m_number(number)
{
    m_leadIndex.fill(-1);
    for (unsigned byte = 0; byte < 0x80; ++byte)
        m_single[byte] = byte;
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
        m_single[byte] = replacement;

    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName(number).c_str(), &error);
    if (U_FAILURE(error) || !converter)
        return; // ICU without the page's data: bytes past ASCII read as U+FFFD
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (ucnv_getType(converter) != UCNV_SBCS) {
        UBool starters[256] = {};
        error = U_ZERO_ERROR;
        ucnv_getStarters(converter, starters, &error);
        for (unsigned byte = 0x80; byte < 0x100 && U_SUCCESS(error); ++byte)
            m_lead[byte] = starters[byte];
    }
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        if (m_lead[byte]) {
            m_leadIndex[byte] = int16_t(m_pairs.size() / 256);
            for (unsigned trail = 0; trail < 0x100; ++trail) {
                const char bytes[2] = {char(byte), char(trail)};
                m_pairs.push_back(trail == 0 ? 0 : decoded(converter, bytes, 2));
            }
            continue;
        }
        const char bytes[1] = {char(byte)};
        if (const char32_t c = decoded(converter, bytes, 1))
            m_single[byte] = c;
    }
    ucnv_close(converter);
}

const code_page& code_page::windows(int32_t number)
{
    static std::mutex mutex;
    static std::map<int32_t, std::unique_ptr<code_page>> pages;
    const int32_t page = supported(number);
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<code_page>& entry = pages[page];
    if (!entry)
        entry = std::make_unique<code_page>(page);
    return *entry;
}

int32_t code_page::of_charset(int32_t charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    default:
        return 0; // the default and the symbol sets, and sets without a code page of their own
    }
}

char32_t code_page::pair(unsigned char lead, unsigned char trail) const
{
    const int16_t index = m_leadIndex[lead];
    return index < 0 ? 0 : m_pairs[size_t(index) * 256 + trail];
}

void append_utf8(std::string& text, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = replacement;
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}
