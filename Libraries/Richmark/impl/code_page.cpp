/*
 * Turns bytes of a numbered code page into Unicode characters and UTF-8 text. Building a page runs
 * an ICU converter over its bytes past ASCII and keeps the results in tables, so later lookups
 * need no converter. Pages come from a shared cache that hands out references, and a character set
 * number is first mapped to a page number. UTF-8 bypasses the tables: its sequences are measured
 * and decoded arithmetically. Whatever cannot be decoded ends up as U+FFFD.
 */
#include "code_page.h"

#include <unicode/ucnv.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr char32_t replacement = 0xFFFD;

// The names ICU may know a page by; the first it opens is taken.
std::vector<std::string> icuNames(int32_t number)
{
    const std::string digits = std::to_string(number);
    if (number == 10000)
        return {"macintosh"};
    // 28605, for example, gives "iso-8859-15".
    if (number >= 28591 && number <= 28606)
        return {"iso-8859-" + std::to_string(number - 28590)};
    return {"windows-" + digits, "ibm-" + digits, "cp" + digits};
}

// The Mac pages of East Asian text are the character sets of the Windows pages.
int32_t windowsPageOf(int32_t number)
{
    switch (number) {
    case 10001:
        return 932;
    case 10002:
        return 950;
    case 10003:
        return 949;
    case 10008:
        return 936;
    default:
        return number;
    }
}

// The one character the bytes make, or 0.
char32_t decoded(UConverter* converter, const char* bytes, int32_t size)
{
    // One converter serves a whole page, so state left by an incomplete sequence must not leak
    // into the next one.
    ucnv_resetToUnicode(converter);
    UChar units[4];
    UErrorCode error = U_ZERO_ERROR;
    // More than four units is an overflow error and also yields 0; three or four fit but match
    // neither case below.
    const int32_t length = ucnv_toUChars(converter, units, 4, bytes, size, &error);
    if (U_FAILURE(error))
        return 0;
    if (length == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF))
        return units[0];
    // D840 DC0B gives 0x10000 + (0x40 << 10) + 0x0B = U+2000B.
    if (length == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return 0;
}

} // namespace

code_page::code_page(int32_t number)
    : m_number(number)
{
    // -1 marks a byte without a row in m_pairs; pair() relies on it.
    m_leadIndex.fill(-1);
    for (unsigned byte = 0; byte < 0x80; ++byte)
        m_single[byte] = byte;
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
        m_single[byte] = replacement;
    // No tables are filled for UTF-8: single() would give U+FFFD past ASCII, so callers test
    // is_utf8() first.
    if (is_utf8()) {
        m_readable = true;
        return;
    }

    UConverter* converter = nullptr;
    for (const std::string& name : icuNames(number)) {
        UErrorCode error = U_ZERO_ERROR;
        converter = ucnv_open(name.c_str(), &error);
        if (U_SUCCESS(error) && converter)
            break;
        converter = nullptr;
    }
    if (!converter)
        return; // a page ICU does not have: bytes past ASCII read as U+FFFD
    m_readable = true;
    UErrorCode error = U_ZERO_ERROR;
    // ICU's default callback substitutes U+FFFD for invalid bytes, which decoded() would take for
    // a real character. Stopping makes them an error, hence 0.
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
            // The row number is taken before the row is appended: the first lead byte gets 0, the
            // next 1.
            m_leadIndex[byte] = int16_t(m_pairs.size() / 256);
            for (unsigned trail = 0; trail < 0x100; ++trail) {
                const char bytes[2] = {char(byte), char(trail)};
                // A zero trail byte never makes a pair, but its slot is still filled so that each
                // row keeps 256 entries.
                m_pairs.push_back(trail == 0 ? 0 : decoded(converter, bytes, 2));
            }
            continue;
        }
        const char bytes[1] = {char(byte)};
        // A byte the page leaves undefined keeps the U+FFFD set above.
        if (const char32_t c = decoded(converter, bytes, 1))
            m_single[byte] = c;
    }
    ucnv_close(converter);
}

const code_page& code_page::numbered(int32_t number)
{
    // The lock covers lookup and building only. The returned reference outlives it because pages
    // are never erased and each sits behind its own pointer, which map insertions do not move.
    static std::mutex mutex;
    // Pages ICU reads are kept; of the others, only one object that reads nothing, and their numbers
    // (as many as input may name, up to a bound), so each is asked of ICU once.
    static std::map<int32_t, std::unique_ptr<code_page>> pages;
    static std::set<int32_t> unreadable;
    static const code_page nothing(-1);
    // Mapped before the lookup, so 10001 and 932 share one cached page.
    const int32_t page = windowsPageOf(number);
    const std::lock_guard<std::mutex> lock(mutex);
    if (unreadable.count(page))
        return nothing;
    if (const auto found = pages.find(page); found != pages.end())
        return *found->second;
    auto read = std::make_unique<code_page>(page);
    if (!read->readable()) {
        // Past the bound the result is the same, but ICU is asked again on each request.
        if (unreadable.size() < 4096)
            unreadable.insert(page);
        return nothing;
    }
    return *pages.emplace(page, std::move(read)).first->second;
}

// 0 means no page is implied; the converter then falls back to the document's page.
int32_t code_page::of_charset(int32_t charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    // The Mac character sets.
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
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
    // Row 1 with trail 0x41 reads entry 256 + 65 = 321. A result of 0 means the two bytes make no
    // character.
    return index < 0 ? 0 : m_pairs[size_t(index) * 256 + trail];
}

void append_utf8(std::string& text, char32_t c)
{
    // Surrogates and values past U+10FFFF have no valid UTF-8 form.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = replacement;
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC.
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

int utf8_length(unsigned char lead)
{
    // C0 and C1 could only start overlong forms, and F5 and up would exceed U+10FFFF. ASCII and
    // continuation bytes also give 0, so callers handle ASCII beforehand.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

char32_t utf8_character(const unsigned char* bytes, int length)
{
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length < 2 || length > 4 || utf8_length(bytes[0]) != length)
        return replacement;
    // The mask drops the length bits: for three bytes it is 0x0F, so E2 leaves 2.
    char32_t c = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return replacement;
        c = (c << 6) | (bytes[i] & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 AF, which gives 0x2F, below 0x800.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacement;
    return c;
}

std::string code_page::decode(std::string_view bytes) const
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += char(byte);
        } else if (is_utf8()) {
            // A sequence cut short is one U+FFFD; what follows it is read as usual.
            const auto* sequence = reinterpret_cast<const unsigned char*>(bytes.data() + i);
            const size_t length = size_t(utf8_length(byte));
            // With an invalid lead the length is 0, which taken never equals, so that single byte
            // becomes U+FFFD.
            size_t taken = 1;
            while (taken < length && i + taken < bytes.size() && (sequence[taken] & 0xC0) == 0x80)
                ++taken;
            append_utf8(text, taken == length ? utf8_character(sequence, int(length)) : replacement);
            // The loop's own step covers the lead byte. For E2 82 41, taken is 2: one U+FFFD is
            // written and 41 is read next as "A".
            i += taken - 1;
        } else if (!is_lead(byte)) {
            append_utf8(text, single(byte));
        } else if (const char32_t c = i + 1 < bytes.size() ? pair(byte, static_cast<unsigned char>(bytes[i + 1])) : 0) {
            append_utf8(text, c);
            ++i;
        } else {
            // Only the lead byte is consumed; the byte after it is read again on its own.
            append_utf8(text, replacement);
        }
    }
    return text;
}
