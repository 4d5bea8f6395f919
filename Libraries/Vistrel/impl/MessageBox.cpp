/*
 * Builds and shows message boxes for errors, warnings and information, and composes the support
 * link used in error texts. The overloads narrow down to createBox(), which returns a configured
 * box, or null when the user has earlier chosen not to see that message again; showMessageBox()
 * then displays it without blocking. The choice is kept in the application memory a caller passes
 * in, and without one there is no check box. Boxes delete themselves on closing, so a returned
 * pointer is valid only until then.
 */
#include <Vistrel/MessageBox.h>

#include <Vistrel/StartScreenSettings.h>
#include <Vistrel/impl/ErrorMessageHandler.h>

#include <Core/BaseException.h>
#include <Core/IApplicationMemory.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUrl>

namespace JXV::uibase::messageBox {

namespace {

QString exceptionDetails(const JXV::BaseException& e)
{
    return ErrorMessageHandler::getUserInfo(e) + QLatin1Char('\n') + ErrorMessageHandler::getErrorMessage(e);
}

QMessageBox* createBox(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& details,
                       QWidget* parent, const AppMemory& appMem, const QString& key)
{
    const QString memoryKey = appMem ? doNotShowAgainKey(title, text, key) : QString();
    // The default of false means that a message is shown until its key has been written.
    if (appMem && appMem->readBool(memoryKey, false))
        return nullptr;

    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);

    if (appMem) {
        auto* check = new QCheckBox(
            QCoreApplication::translate("JXV::uibase::messageBox", "Do not show this message again"), box);
        box->setCheckBox(check);
        // The lambda holds its own copies of the memory and the key because it runs after this
        // function has returned; check is a child of the box and lives as long as it does. The
        // choice is stored whichever way the box finishes, but nothing is written if it is
        // unticked.
        QObject::connect(box, &QMessageBox::finished, box, [appMem, memoryKey, check](int) {
            if (check->isChecked())
                appMem->writeBool(memoryKey, true);
        });
    }
    return box;
}

} // namespace

// An explicit key such as Foo gives App.Dialog.Foo.DoNotShowAgain. Without one the hash of title
// and text stands in, so changed wording or another language gives a new key and the message
// appears again.
QString doNotShowAgainKey(const QString& title, const QString& text, const QString& key)
{
    QString id = key;
    if (id.isEmpty())
        id = QString::fromLatin1(QCryptographicHash::hash((title + text).toUtf8(), QCryptographicHash::Md5).toHex());
    return QStringLiteral("App.Dialog.%1.DoNotShowAgain").arg(id);
}

// Returns at once, as show() does not wait for an answer; a caller that needs the result connects
// to the box's signals. Null is accepted so that a suppressed message can be passed straight on.
void showMessageBox(QMessageBox* box)
{
    if (!box)
        return;
    box->setModal(true);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->raise();
}

QMessageBox* showMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& details,
                            QWidget* parent, const AppMemory& appMem, const QString& key)
{
    QMessageBox* box = createBox(icon, title, text, details, parent, appMem, key);
    if (box)
        showMessageBox(box);
    return box;
}

QMessageBox* showError(const QString& title, const QString& text, QWidget* parent)
{
    return showError(title, text, QString(), parent);
}

QMessageBox* showError(const QString& title, const QString& text, const QString& details, QWidget* parent)
{
    // No memory is passed, so errors get no check box and cannot be suppressed.
    return showMessageBox(QMessageBox::Critical, title, text, details, parent, nullptr, QString());
}

QMessageBox* showError(const QString& title, const QString& text, const JXV::BaseException& e, QWidget* parent)
{
    return showError(title, text, exceptionDetails(e), parent);
}

QMessageBox* showError(const QString& title, const JXV::BaseException& e, QWidget* parent)
{
    return showError(title, ErrorMessageHandler::getUserInfo(e), ErrorMessageHandler::getErrorMessage(e), parent);
}

// The heading appears for more than one entry: infos A and B give the heading, A and B, each
// followed by two line breaks. Null entries are skipped, and the messages go into the details one
// after the other.
QMessageBox* showError(const QString& title, const std::vector<std::unique_ptr<JXV::BaseException>>& errors,
                       QWidget* parent)
{
    QString text;
    QString details;
    if (errors.size() > 1)
        text = QCoreApplication::translate("JXV::uibase::messageBox", "The following errors occurred:") +
               QStringLiteral("<br><br>");
    for (const auto& error : errors) {
        if (!error)
            continue;
        text += ErrorMessageHandler::getUserInfo(*error) + QStringLiteral("<br><br>");
        details += ErrorMessageHandler::getErrorMessage(*error);
    }
    return showError(title, text, details, parent);
}

QMessageBox* showUnexpectedError(const QString& details, const QString& subject, const QString& body, QWidget* parent)
{
    return showError(QCoreApplication::translate("JXV::uibase::messageBox", "Unexpected error"),
                     unexpectedErrorStr(subject, body), details, parent);
}

QMessageBox* showUnexpectedError(const QString& details, const QString& subject, QWidget* parent)
{
    return showUnexpectedError(details, subject, QString(), parent);
}

QMessageBox* showUnexpectedError(const QString& subject, QWidget* parent)
{
    return showUnexpectedError(QString(), subject, QString(), parent);
}

// The user information goes into the details here, because the visible text is the general one
// from unexpectedErrorStr().
QMessageBox* showUnexpectedError(const JXV::BaseException& e, const QString& subject, QWidget* parent)
{
    return showUnexpectedError(exceptionDetails(e), subject, QString(), parent);
}

QMessageBox* showUnexpectedError(const JXV::BaseException& e, const QString& subject, const QString& body,
                                 QWidget* parent)
{
    return showUnexpectedError(exceptionDetails(e), subject, body, parent);
}

QString unexpectedErrorStr(const QString& subject, const QString& body)
{
    return QCoreApplication::translate("JXV::uibase::messageBox", "An unexpected error occurred.") + QLatin1Char(' ') +
           supportContactInfo(subject, body);
}

QString supportContactInfo(const QString& subject, const QString& body)
{
    return QCoreApplication::translate("JXV::uibase::messageBox", "Please contact us at %1.")
        .arg(supportLink(subject, body));
}

// Subject "A b" and body "x&y" give ?subject=A%20b&body=x%26y after the address. Without a subject
// the body comes first and takes the question mark.
QString supportLink(const QString& subject, const QString& body)
{
    // QUrl keeps exactly the unreserved characters (letters, digits, "-", ".", "_", "~").
    QString subjectPart;
    if (!subject.isEmpty())
        subjectPart = QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    QString bodyPart;
    if (!body.isEmpty())
        bodyPart = (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("body=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(body));
    // All three values go into one arg() call, which does not scan inserted text again. Chained
    // calls could take an encoded %20 from the subject for a place marker.
    return QStringLiteral("<a href=\"mailto:%1%2%3\">%1</a>")
        .arg(QString::fromLatin1(StartScreenSettings::supportEmailAddress), subjectPart, bodyPart);
}

QMessageBox* showWarning(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                         const QString& key)
{
    return showMessageBox(QMessageBox::Warning, title, text, QString(), parent, appMem, key);
}

QMessageBox* showWarning(const QString& title, const QString& text, const QString& details, QWidget* parent,
                         const AppMemory& appMem, const QString& key)
{
    return showMessageBox(QMessageBox::Warning, title, text, details, parent, appMem, key);
}

QMessageBox* showInfo(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                      const QString& key)
{
    return showMessageBox(QMessageBox::Information, title, text, QString(), parent, appMem, key);
}

QMessageBox* showInfo(const QString& title, const QString& text, const QString& details, QWidget* parent,
                      const AppMemory& appMem, const QString& key)
{
    return showMessageBox(QMessageBox::Information, title, text, details, parent, appMem, key);
}

// Leaves showing to the caller, who can change the box first and then pass it to showMessageBox().
// The result is null for a suppressed message, and a box that is never shown lives until its
// parent or the caller deletes it.
QMessageBox* createInfo(const QString& title, const QString& text, QWidget* parent, const AppMemory& appMem,
                        const QString& key)
{
    return createBox(QMessageBox::Information, title, text, QString(), parent, appMem, key);
}

QMessageBox* createInfo(const QString& title, const QString& text, const QString& details, QWidget* parent,
                        const AppMemory& appMem, const QString& key)
{
    return createBox(QMessageBox::Information, title, text, details, parent, appMem, key);
}

} // namespace JXV::uibase::messageBox
