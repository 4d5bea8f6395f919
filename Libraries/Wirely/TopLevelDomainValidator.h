// TopLevelDomainValidator, whether a host name ends in a suffix of libpsl's public-suffix list.
#pragma once

#include <Wirely/WirelyExport.h>

#include <string>

struct psl_ctx_st;

namespace JXV::network::utils {

// Whether a host name ends in a suffix of libpsl's built-in public-suffix list.
class JXV_WIRELY_EXPORT TopLevelDomainValidator
{
public:
    TopLevelDomainValidator() = delete;

    // libpsl's built-in list, made once for every thread; null when libpsl has none.
    static const psl_ctx_st* pslContext();
    // True when the public-suffix part of host (UTF-8, any case) is an entry of the list.
    static bool hasValidTLD(const std::string& host);

private:
    static const psl_ctx_st* s_pslContext;
};

} // namespace JXV::network::utils
