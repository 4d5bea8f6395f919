// Non-blocking, application-modal message boxes that delete themselves when closed.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QMessageBox>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace JXV {
// Forward declarations are enough because the signatures name these types only through references
// and smart pointers. A caller that builds the error list for showError() needs the full
// definition of BaseException.
class BaseException;
class IApplicationMemory;
} // namespace JXV

// Non-blocking, application-modal message boxes that delete themselves when closed; warnings and
// information can be silenced for good through the application memory.
namespace JXV::uibase::messageBox {

using AppMemory = std::shared_ptr<JXV::IApplicationMemory>;

// The box has to live on the heap, since it is deleted on closing. Being non-blocking, the call
// returns while the box is still open, so code that depends on the user's answer belongs in a slot
// connected to the box's signals, not after the call.
JXV_VISTREL_EXPORT void showMessageBox(QMessageBox* box);
// The returned pointer dangles once the user closes the box; hold it in a QPointer if it has to
// outlast the calling function.
JXV_VISTREL_EXPORT QMessageBox* showMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& details,
                                               QWidget* parent, const AppMemory& appMem, const QString& key);

// The error overloads take neither application memory nor a key, so a caller has no way to tie an
// error to a stored "do not show again" choice.
JXV_VISTREL_EXPORT QMessageBox* showError(const QString& title, const QString& text, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showError(const QString& title, const QString& text, const QString& details, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showError(const QString& title, const QString& text, const JXV::BaseException& e, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showError(const QString& title, const JXV::BaseException& e, QWidget* parent);
// The exceptions stay with the caller: a const vector of unique_ptr can be neither copied nor
// moved from.
JXV_VISTREL_EXPORT QMessageBox* showError(const QString& title, const std::vector<std::unique_ptr<JXV::BaseException>>& errors,
                                          QWidget* parent);

// The strings are told apart by position alone. Three strings are details, subject and body, two
// are details and subject, and a single one is the subject, so dropping the first argument
// silently changes the meaning of the rest.
JXV_VISTREL_EXPORT QMessageBox* showUnexpectedError(const QString& details, const QString& subject, const QString& body, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showUnexpectedError(const QString& details, const QString& subject, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showUnexpectedError(const QString& subject, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showUnexpectedError(const JXV::BaseException& e, const QString& subject, QWidget* parent);
JXV_VISTREL_EXPORT QMessageBox* showUnexpectedError(const JXV::BaseException& e, const QString& subject, const QString& body,
                                                    QWidget* parent);

// These two helpers carry no export macro, unlike supportLink(), so where symbols are hidden by
// default they link only inside the library.
QString unexpectedErrorStr(const QString& subject, const QString& body);
QString supportContactInfo(const QString& subject, const QString& body);
// A mail link to support; subject and body are percent-encoded, keeping only unreserved characters.
JXV_VISTREL_EXPORT QString supportLink(const QString& subject, const QString& body);

// Pass a fixed key when the text holds a changing part such as a file name, or is translated. With
// the fallback hash each wording counts as a message of its own, and a silenced one would come
// back.
JXV_VISTREL_EXPORT QMessageBox* showWarning(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                                            const QString& key);
// Details do not enter doNotShowAgainKey(), so without a key two boxes that differ only in their
// details share one setting.
JXV_VISTREL_EXPORT QMessageBox* showWarning(const QString& title, const QString& text, const QString& details, QWidget* parent,
                                            const AppMemory& appMem, const QString& key);
JXV_VISTREL_EXPORT QMessageBox* showInfo(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                                         const QString& key);
JXV_VISTREL_EXPORT QMessageBox* showInfo(const QString& title, const QString& text, const QString& details, QWidget* parent,
                                         const AppMemory& appMem, const QString& key);
JXV_VISTREL_EXPORT QMessageBox* createInfo(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                                           const QString& key);
JXV_VISTREL_EXPORT QMessageBox* createInfo(const QString& title, const QString& text, const QString& details, QWidget* parent,
                                           const AppMemory& appMem, const QString& key);

// "App.Dialog.<key>.DoNotShowAgain"; without a key the MD5 of title and text stands in.
QString doNotShowAgainKey(const QString& title, const QString& text, const QString& key);

} // namespace JXV::uibase::messageBox
