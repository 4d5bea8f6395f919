// UserContentMigratorException, a migration that cannot run, with the bytes it needs and those free.
#pragma once

#include <Core/BaseException.h>

#include <cstdint>
#include <string>

namespace JXV::content::al {

// A migration that cannot run, with the bytes it needs and the bytes that are free.
class UserContentMigratorException : public BaseException
{
public:
    explicit UserContentMigratorException(const std::string& message, std::uint64_t requiredBytes = 0,
                                          std::uint64_t availableBytes = 0)
        : BaseException(message), m_requiredBytes(requiredBytes), m_availableBytes(availableBytes)
    {
    }

    std::uint64_t requiredBytes() const { return m_requiredBytes; }
    std::uint64_t availableBytes() const { return m_availableBytes; }

private:
    std::uint64_t m_requiredBytes;
    std::uint64_t m_availableBytes;
};

} // namespace JXV::content::al
