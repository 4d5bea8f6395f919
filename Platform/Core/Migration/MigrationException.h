// MigrationException, a migration that cannot go on, with the code that tells why.
#pragma once

#include <Core/BaseException.h>
#include <Core/CoreExport.h>

namespace JXV::Migration {

// A migration that cannot go on; errorCode tells why.
class JXV_CORE_EXPORT MigrationException : public BaseException
{
public:
    enum Code : int
    {
        Undefined = 0,
        // An entry the loader needs is missing in the container.
        MissingEntry = 1,
        // A saver got a data model of another generation.
        UnknownDataModel = 2,
        // An entry could not be written or did not read back as written.
        WriteFailed = 3,
    };

    explicit MigrationException(const std::string& message, int errorCode = Undefined)
        : BaseException(message), m_errorCode(errorCode)
    {
    }
    MigrationException(const MigrationException&) = default;
    MigrationException& operator=(const MigrationException&) = default;
    // Defined once in libCore, so every library catches the same type.
    ~MigrationException() override;

    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// Logs the throw-site warning and throws the exception with its location and code.
#define JXV_THROW_MIGRATION(message, code)                                                                         \
    do {                                                                                                           \
        ::JXV::Migration::MigrationException migrationException_((message), (code));                               \
        ::JXV::Logger::warning() << ::JXV::throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__)           \
                                 << "Exception thrown! " << migrationException_.what();                            \
        migrationException_.setSourceLocation(__FILE__, std::to_string(__LINE__), __func__);                       \
        throw migrationException_;                                                                                 \
    } while (false)

} // namespace JXV::Migration
