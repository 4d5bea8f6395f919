/*
 * Offers a purely static interface for describing exceptions, with one family of overloads for the
 * user's text and one for the support text. A caller can pass what it caught as a plain
 * std::runtime_error; the general overloads find the real type at run time and hand over to the
 * specific one. getReason and getReasonAndLocation supply the opening part of the error messages.
 */
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace JXV {

// The methods take these types by reference only, so declarations suffice and includers do not
// pull in the libraries' headers.
class BaseException;
class FileLoadException;

namespace Media {
class AudioException;
}
namespace content {
class ContentCreationException;
class ContentManagementException;
class OnlineContentDeserializationException;
} // namespace content
namespace content::al {
class UserContentMigratorException;
}
namespace worksheet {
class ZadozudevSerializationException;
}
namespace worksheet::model::tableX {
class TableXSelectionException;
}

// Turns an exception of any library into the texts a message box shows: the user information (rich
// text: what failed, why, what to do) and the error message (plain technical text for support).
class JXV_VISTREL_EXPORT ErrorMessageHandler
{
    // Gives the class a tr() whose context is this name; the context constant in the .cpp has to
    // match it.
    Q_DECLARE_TR_FUNCTIONS(JXV::ErrorMessageHandler)

public:
    ErrorMessageHandler() = delete;

    static QString getUserInfo(const std::runtime_error& e);
    static QString getUserInfo(const BaseException& e);
    static QString getUserInfo(const Media::AudioException& e);
    static QString getUserInfo(const content::ContentCreationException& e);
    static QString getUserInfo(const content::ContentManagementException& e);
    static QString getUserInfo(const FileLoadException& e);
    static QString getUserInfo(const content::OnlineContentDeserializationException& e);
    static QString getUserInfo(const worksheet::model::tableX::TableXSelectionException& e);
    static QString getUserInfo(const content::al::UserContentMigratorException& e);
    static QString getUserInfo(const worksheet::ZadozudevSerializationException& e);

    // This family has no overload for content-management and table-selection exceptions; they are
    // covered by the BaseException one.
    static QString getErrorMessage(const std::runtime_error& e);
    static QString getErrorMessage(const BaseException& e);
    static QString getErrorMessage(const Media::AudioException& e);
    static QString getErrorMessage(const content::ContentCreationException& e);
    static QString getErrorMessage(const FileLoadException& e);
    static QString getErrorMessage(const content::OnlineContentDeserializationException& e);
    static QString getErrorMessage(const content::al::UserContentMigratorException& e);
    static QString getErrorMessage(const worksheet::ZadozudevSerializationException& e);

    static QString getReason(const std::runtime_error& e);
    static QString getReasonAndLocation(const BaseException& e);
};

} // namespace JXV
