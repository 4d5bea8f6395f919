/*
 * Decides whether a host name ends in a suffix that libpsl's built-in list really contains. The
 * host is checked as UTF-8, lowercased, cut down to its public suffix and looked up. A missing
 * list, an empty host or a failed conversion gives false.
 */
#include <Wirely/TopLevelDomainValidator.h>

#include <libpsl.h>

#include <mutex>

namespace JXV::network::utils {

const psl_ctx_t* TopLevelDomainValidator::s_pslContext = nullptr;

namespace {

// libpsl converts invalid UTF-8 without complaint, so it is refused first.
bool isValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 BC gives (0x03 << 6) | 0x3C = 0xFC.
            codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

const psl_ctx_t* TopLevelDomainValidator::pslContext()
{
    // The list is fetched once even with concurrent callers, and a null result is kept as well.
    static std::once_flag once;
    std::call_once(once, [] { s_pslContext = psl_builtin(); });
    return s_pslContext;
}

bool TopLevelDomainValidator::hasValidTLD(const std::string& host)
{
    const psl_ctx_t* context = pslContext();
    if (!context || host.empty() || !isValidUtf8(host))
        return false;
    char* lower = nullptr;
    if (psl_str_to_utf8lower(host.c_str(), "utf-8", "de", &lower) != PSL_SUCCESS || !lower)
        return false;
    bool result = false;
    const char* suffix = psl_unregistrable_domain(context, lower);
    if (suffix && *suffix)
        result = psl_is_public_suffix2(context, suffix, PSL_TYPE_ICANN | PSL_TYPE_PRIVATE | PSL_TYPE_NO_STAR_RULE) != 0;
    // suffix points into lower, so the lookup has to come before this release.
    psl_free_string(lower);
    return result;
}

} // namespace JXV::network::utils
