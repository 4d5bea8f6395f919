/*
 * Turns a caught exception into two texts: a translated rich-text explanation for the user and an
 * untranslated plain-text report for support. Callers may pass a bare std::runtime_error; it is
 * narrowed first to BaseException and then, by a chain of dynamic_cast, to the overload for its
 * concrete type. Exceptions that bundle others call back into these overloads for the nested ones.
 * Both outputs draw on the same tables from numeric codes to source texts, translating them for
 * the user and leaving them as written for the report. Nothing is remembered between calls, so
 * their order does not matter.
 */
#include <Vistrel/impl/ErrorMessageHandler.h>

#include <Hostwork/DocumentSuffixes.h>
#include <Vistrel/HostExceptions.h>
#include <Vistrel/StartScreenSettings.h>

#include <Content/ContentManager.h>
#include <Content/OnlineContentDeserializationException.h>
#include <Core/BaseException.h>
#include <Core/JsonUtils.h>
#include <Tessel/table/TableXSelectionException.h>
#include <Trovia/IUserContentManager.h>
#include <Trovia/UserContentMigratorException.h>

#include <QCoreApplication>

#include <cstdint>
#include <map>
#include <string_view>

namespace JXV {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP marks below and the name given to
// Q_DECLARE_TR_FUNCTIONS, since Qt looks a translation up by context plus source text. With a
// mismatch the lookup fails and the user sees the English source.
constexpr const char* context = "JXV::ErrorMessageHandler";

// Texts marked where they are written, translated where they are used.
QString translated(const char* source)
{
    // Without an installed translator, or without an entry for the text, Qt returns the source
    // itself, so the result stays readable.
    return QCoreApplication::translate(context, source);
}

// Line breaks for the rich texts of getUserInfo; the plain texts of getErrorMessage use newline
// characters instead.
const QString br = QStringLiteral("<br>");
const QString brbr = QStringLiteral("<br><br>");

// The structure-file text names the support address inside its one source text.
#define VISTREL_STRUCTURE_FILE_TEXT                                                                                \
    "Unfortunately the worksheet is corrupted and cannot be opened. The inner structure file of the worksheet is " \
    "missing. Please contact us: support@example.invalid"
// Stops the build when supportEmailAddress changes but the text does not. The check reads the
// macro, while fileLoadReasonText returns a literal of its own for type 13, as lupdate collects
// literals and does not expand macros. Change both together.
static_assert(std::string_view(VISTREL_STRUCTURE_FILE_TEXT).ends_with(uibase::StartScreenSettings::supportEmailAddress),
              "the structure-file text names the support address");

// Shared by the content-management text and the not-found case of the file-load text. It holds the
// untranslated source, so each use has to pass it through translated().
const char* const instanceHint = QT_TRANSLATE_NOOP(
    "JXV::ErrorMessageHandler",
    "Please check whether there is more than one instance of the Velmora opened. If that's the case please close "
    "all of them and try again with only one open instance of Velmora. Note that in client/server environments "
    "multiple computers might access the same content, causing this problem. If this doesn't solve the problem then "
    "please contact our support team.");

// Fallback of both fileLoadReasonText and serializationReasonText.
const char* const unknownReason = QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Unknown reason");

// The reason of a file-load error type; "Unknown reason" outside the table.
const char* fileLoadReasonText(int type)
{
    // The source text is returned, not its translation, because both outputs need it: getUserInfo
    // passes it through translated(), getErrorMessage wraps it in QLatin1String. The texts
    // therefore have to stay plain ASCII; other characters would be read as UTF-8 by the one and
    // as Latin-1 by the other. Numbers 4 and 6 have no entry and reach the default.
    switch (type) {
    case 0:
        // Also used for a file-load exception with an empty error list, which the grouped listing
        // in getUserInfo files under type 0.
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Undefined reason");
    case 1:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "Most probably you tried to open an internal file inside the actual worksheet and not "
                                 "the worksheet itself. Please open the file with the suffix '.jxvdoc' in your Velmora "
                                 "instead.");
    case 2:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file is corrupted. This could be caused by a damaged volume (e.g. USB stick) or "
                                 "since you already received the file in a corrupted state. Does the file have the "
                                 "correct file extension?");
    case 3:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file is completely empty and thus can't be loaded. Please make sure that it is "
                                 "valid and not corrupted.");
    case 5:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file was created with a newer version of Velmora. You will need to install the "
                                 "latest version of Velmora to load this worksheet.");
    case 7:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "The file could not be found.");
    case 8:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file seems to be a PDF file, even if the file extension might state something "
                                 "else. You can't load PDF files inside Velmora.");
    case 9:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file seems to be a ZIP file, even if the file extension might state something "
                                 "else. You can't load ZIP files inside Velmora.");
    case 10:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "The file is too big.");
    case 11:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file could not be opened, possibly since Velmora is not allowed to access the "
                                 "file.");
    case 12:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file has an invalid version number. Please make sure that it is valid and not "
                                 "corrupted.");
    case 13:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "Unfortunately the worksheet is corrupted and cannot be opened. The inner structure "
                                 "file of the worksheet is missing. Please contact us: support@example.invalid");
    case 14:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "This is an encrypted backup file. You do not have the required rights to decrypt "
                                 "this file.");
    case 15:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "An unknown exception happened. Please contact our support if this happens again.");
    case 16:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file could not be loaded due to an unknown reason. Please contact our support if "
                                 "this happens again.");
    case 17:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The media seems not to contain an mp3 format we can decode. Please make sure it was "
                                 "encoded with MPEG-Layer III and constant bit-rate. Maybe encoding it again with "
                                 "Audacity would help. If you still encounter problems, try removing special "
                                 "characters and umlauts from the audio metadata (ID3 tags).");
    case 18:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The file is not a valid worksheet file (wrong file header). Please make sure that it "
                                 "is valid and not corrupted.");
    case 19:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "The document used the new platform independent text rendering. It can not be opened "
                                 "in compatibility mode.");
    default:
        return unknownReason;
    }
}

// Maps the failed operation to a heading in source form: translated in the user information, left
// as it is after "Error:" in the error message.
const char* kindTitle(int kind)
{
    switch (kind) {
    case worksheet::ZadozudevSerializationException::Loading:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to load the worksheet.");
    case worksheet::ZadozudevSerializationException::ReadingInfoHeader:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to read the worksheet info header.");
    case worksheet::ZadozudevSerializationException::Saving:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to save the worksheet.");
    default:
        return "";
    }
}

const char* serializationReasonText(int kind, int reasonCode)
{
    // Only FileLocked has texts of its own; other codes read the same whatever the kind.
    if (reasonCode != worksheet::ZadozudevSerializationException::FileLocked)
        return unknownReason;
    // The same lock is worded by operation: for saving, the text also names missing write access
    // as a cause, while the other kinds mention only the second instance.
    if (kind == worksheet::ZadozudevSerializationException::Saving)
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                                 "You do not have write access or the worksheet is already opened in another Velmora "
                                 "instance.");
    return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler",
                             "The worksheet is probably already opened in another Velmora instance.");
}

// The audio text of an error type; a type outside the table is logged and reads "Undefined error".
const char* audioExceptionTypeToString(int type, bool& known)
{
    // Set before the switch and cleared only in the default branch, so a new case needs no extra
    // line. The caller reads the flag to decide whether to add the advice about the recording
    // device.
    known = true;
    switch (type) {
    case Media::AudioException::Initialization:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to initialize.");
    case Media::AudioException::StartRecording:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to start recording.");
    case Media::AudioException::WriteMp3Data:
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Failed to write mp3 data.");
    default:
        known = false;
        JXV_WARN("Undefined error type: " + std::to_string(type));
        return QT_TRANSLATE_NOOP("JXV::ErrorMessageHandler", "Undefined error");
    }
}

// The path has to bring its own leading slash, as the two parts are joined without a separator.
QString faqLink(const char* path)
{
    return QString::fromLatin1(uibase::StartScreenSettings::websiteUrl) + QLatin1String(path);
}

QString supportAddress()
{
    return QString::fromLatin1(uibase::StartScreenSettings::supportEmailAddress);
}

// The name under which a path appears in texts; empty for no path.
QString pathNameText(const std::shared_ptr<FileSystem::IPath>& path)
{
    return path ? path->toString() : QString();
}

// Used when nothing specific can be said: for an exception outside BaseException, for a
// BaseException that no branch recognises, and for a failure entry whose exception pointer is
// null.
QString unexpectedErrorText()
{
    return ErrorMessageHandler::tr("An unexpected error occurred. Sorry for the inconvenience.") + brbr +
           QStringLiteral("<a href='") + faqLink("/hilfe/faq") + QStringLiteral("'>") +
           ErrorMessageHandler::tr("Please contact support.") + QStringLiteral("</a>");
}

bool liesInsideAssetPackage(const std::string& fileName)
{
    // The trailing slash makes the marker match only when something inside the package is
    // addressed; a path that ends in the suffix names the package itself and does not match. The
    // search is case-sensitive and knows only forward slashes.
    const QString marker = QLatin1Char('.') + QLatin1String(uibase::DocumentSuffixes::JXAP) + QLatin1Char('/');
    return QString::fromUtf8(fileName.data(), int(fileName.size())).contains(marker);
}

QString fromStd(const std::string& text)
{
    // The length is passed along, so an embedded null byte does not cut the text short.
    return QString::fromUtf8(text.data(), int(text.size()));
}

// Bytes as mebibytes rounded to tenths, in single precision as the texts have always shown them.
QString mebibytes(std::uint64_t bytes)
{
    // 104857.6 is a tenth of 1048576, so the division counts tenths of a mebibyte, and adding 0.5
    // before the truncating cast rounds to the nearest one. For 1700000 bytes the quotient is
    // about 16.21, the sum 16.71, the cast gives 16, and the result is 1.6.
    const float scaled = float(bytes) / 104857.6f + 0.5f;
    const float tenths = float(static_cast<std::int64_t>(scaled)) * 0.1f;
    // Six significant digits hide the float error of the multiplication, so 3 tenths print as
    // "0.3", and trailing zeros are dropped, so 20 mebibytes read "20". From a million on, the
    // format switches to an exponent.
    return QString::number(tenths, 'g', 6);
}

// "Loader(42): [read]": the base name of the source file (after the last "/", else after the last
// backslash), the line and the function; "<unknown>" without a source file.
QString throwSite(const BaseException& e)
{
    const std::string& file = e.sourceFile();
    // Line and function are left out as well in this case.
    if (file.empty())
        return QStringLiteral("<unknown>");
    std::size_t cut = file.rfind('/');
    if (cut == std::string::npos)
        cut = file.rfind('\\');
    const std::string base = cut == std::string::npos ? file : file.substr(cut + 1);
    return fromStd(base) + QLatin1Char('(') + fromStd(e.sourceLine()) + QStringLiteral("): [") +
           fromStd(e.functionName()) + QLatin1Char(']');
}

// %1 is the available and %2 the required size. A translation has to keep both markers, since the
// figures are filled in after the lookup.
const char* const diskSpaceText = QT_TRANSLATE_NOOP(
    "JXV::ErrorMessageHandler",
    "Not enough diskspace avaliable to adapt your user images and sounds. Available: %1MB; required: %2MB");

} // namespace

QString ErrorMessageHandler::getUserInfo(const std::runtime_error& e)
{
    // The pointer's static type selects the BaseException overload, which continues the search. A
    // plain standard exception ends here with the general text; its what() appears only in the
    // error message.
    if (const auto* base = dynamic_cast<const BaseException*>(&e))
        return getUserInfo(*base);
    return unexpectedErrorText();
}

QString ErrorMessageHandler::getUserInfo(const BaseException& e)
{
    // The first match wins, so a class derived from one listed here has to be tested before its
    // base. Each branch also relies on an overload for exactly that type: without one,
    // getUserInfo(*x) would bind to this BaseException overload again and recurse without end.
    if (const auto* x = dynamic_cast<const Media::AudioException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const content::ContentCreationException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const content::ContentManagementException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const FileLoadException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const content::OnlineContentDeserializationException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const worksheet::model::tableX::TableXSelectionException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const content::al::UserContentMigratorException*>(&e))
        return getUserInfo(*x);
    if (const auto* x = dynamic_cast<const worksheet::ZadozudevSerializationException*>(&e))
        return getUserInfo(*x);
    return unexpectedErrorText();
}

QString ErrorMessageHandler::getUserInfo(const Media::AudioException& e)
{
    bool known = false;
    const char* text = audioExceptionTypeToString(e.errorType(), known);
    if (!known)
        return translated(text);
    return translated(text) + QLatin1Char(' ') +
           tr("Please check if the recording device is installed correctly.");
}

// One failure gets a sentence followed by its own explanation. Several are listed, with file-load
// failures gathered by reason so that a shared reason is printed once. An empty collection yields
// only the heading.
QString ErrorMessageHandler::getUserInfo(const content::ContentCreationException& e)
{
    const auto& failures = e.failures();
    if (failures.size() == 1) {
        const auto& [path, exception] = *failures.begin();
        // The name is escaped before it enters the rich text, since characters such as < or &
        // would otherwise be read as markup. The same holds for the names in the other user texts.
        return tr("The file %1 could not be added.").arg(pathNameText(path).toHtmlEscaped()) + brbr +
               (exception ? getUserInfo(*exception) : unexpectedErrorText());
    }

    QString text = tr("The following files could not be added:") + brbr;
    // Keyed by error type. Failures of types 7, 2 and 7 leave two groups, and the ordered map
    // prints type 2 with its one name first, then type 7 with two names above a single reason.
    std::map<int, QString> groups;
    // Failures of other kinds, each with its own explanation, collected here so that they follow
    // the groups.
    QString tail;
    for (const auto& [path, exception] : failures) {
        if (const auto* load = dynamic_cast<const FileLoadException*>(exception.get())) {
            // Only the first error of each exception decides its group. front() must not be called
            // on an empty list, so that case takes type 0 and contributes a bare line break in
            // place of a name.
            const int type = load->errors.empty() ? 0 : load->errors.front().second.reason;
            QString& group = groups[type];
            if (!load->errors.empty())
                group += fromStd(load->errors.front().first).toHtmlEscaped();
            group += br;
            continue;
        }
        tail += pathNameText(path).toHtmlEscaped();
        tail += br;
        tail += exception ? getUserInfo(*exception) : unexpectedErrorText();
        tail += brbr;
    }
    for (const auto& [type, names] : groups) {
        text += names;
        // The names already end in a break, so this one leaves an empty line above the reason.
        text += br;
        text += tr("Reason:") + QLatin1Char(' ') + translated(fileLoadReasonText(type));
        text += QStringLiteral("<br><br><br>");
    }
    text += tail;
    return text;
}

// The exception's own details are not used here; they appear in the error message, which for this
// type is the general reason and location.
QString ErrorMessageHandler::getUserInfo(const content::ContentManagementException&)
{
    return tr("An error occurred while managing the content.") + QLatin1Char(' ') +
           translated(instanceHint);
}

QString ErrorMessageHandler::getUserInfo(const FileLoadException& e)
{
    // The count replaces %n and selects the plural form in the translation. Without a translation
    // the "(s)" stays as written.
    const int n = int(e.errors.size());
    QString head;
    if (e.fileType == "WFT_TEMPLATE")
        head = tr("Unfortunately loading %n template(s) failed.", nullptr, n);
    else if (e.fileType == "WFT_ZADOZUDEV")
        head = tr("Unfortunately loading %n worksheet(s) failed.", nullptr, n);
    else
        head = tr("Unfortunately loading %n file(s) failed.", nullptr, n);

    // Used in place of the first error when the list is empty, so that front() is not called on
    // it. They are named locals because firstName and first are references and need objects that
    // live until the method returns.
    const std::string noName;
    const FileLoadError noError;
    const std::string& firstName = e.errors.empty() ? noName : e.errors.front().first;
    const FileLoadError& first = e.errors.empty() ? noError : e.errors.front().second;
    // Tested on the first error alone, even when there are several.
    if (first.reason == FileLoadReason::NotFound)
        head += QLatin1Char(' ') +
                tr("Maybe the file or package was deleted by another Velmora instance.") +
                QLatin1Char(' ') + translated(instanceHint);

    QString tail = brbr;
    // Only a single error is explained in place. Zero or several errors refer the reader to the
    // error message, which getErrorMessage builds from the same exception with one entry per file.
    if (n == 1) {
        tail += tr("Reason:") + QLatin1Char(' ') + translated(fileLoadReasonText(first.reason));
        if (first.reason == FileLoadReason::InternalFile)
            tail += QStringLiteral(" <a href=\"") +
                    faqLink("/faq/fehler-beim-oeffnen-der-arbeitsblatt-datei-qv2-mvd-oder-qv-mvd") +
                    QStringLiteral("\">") + tr("Learn more") + QStringLiteral("</a>");
        // The file line is dropped for an entry inside an asset package; its path still appears in
        // the error message.
        if (!liesInsideAssetPackage(firstName))
            tail += brbr + tr("File:") + QLatin1Char(' ') + fromStd(firstName).toHtmlEscaped();
    } else {
        tail += tr("Check out the detailed error message below to find out which files could not be loaded "
                   "and why they could not be loaded.");
    }
    return head + tail;
}

QString ErrorMessageHandler::getUserInfo(const content::OnlineContentDeserializationException& e)
{
    // The user sees just the number of paths; the paths themselves are listed in the error
    // message.
    return tr("%n item(s) could not be copied.", nullptr, int(e.paths().size())) + br +
           tr("It is currently not possible to copy and paste content from online sources between two Velmora "
              "instances.") +
           br + tr("Please use the online search again in the target instance to find and insert those items.");
}

QString ErrorMessageHandler::getUserInfo(const worksheet::model::tableX::TableXSelectionException&)
{
    return tr("The desired table manipulation requires a valid cell selection.");
}

QString ErrorMessageHandler::getUserInfo(const content::al::UserContentMigratorException& e)
{
    return translated(diskSpaceText).arg(mebibytes(e.availableBytes()), mebibytes(e.requiredBytes()));
}

// Builds title, reason and, if there is a path, the file. Only a failed save gets the further
// paragraph with the FAQ and mail links.
QString ErrorMessageHandler::getUserInfo(const worksheet::ZadozudevSerializationException& e)
{
    const char* title = kindTitle(e.kind());
    QString text = (*title ? translated(title) : QString()) + brbr +
                   translated(serializationReasonText(e.kind(), e.reasonCode()));
    if (e.path())
        text += brbr + tr("File:") + br + pathNameText(e.path()).toHtmlEscaped();
    if (e.kind() == worksheet::ZadozudevSerializationException::Saving) {
        const QString support = supportAddress();
        // The address is placed between %3 and %4, so it becomes the visible text of the mail link
        // and stays out of the translation. It must not begin with a digit: Qt accepts two-digit
        // markers, so a leading 1 would turn %3 into %31.
        const QString paragraph = tr("For possible solutions check out %1this FAQ article%2. If the problem still "
                                     "occurs please contact our support: %3") +
                                  support + QStringLiteral("%4");
        const QString faqStart = QStringLiteral("<a href='") + faqLink("/faq/dateiproblem-b") + QStringLiteral("'>");
        // This string's own %1 is filled right here, before it enters the paragraph, so it cannot
        // be mistaken for a marker there.
        const QString mailStart = QStringLiteral("<a href='mailto:") + support +
                                  QStringLiteral("?subject=%1'>").arg(tr("error-on-saving") + QStringLiteral("-B"));
        const QString end = QStringLiteral("</a>");
        // The four strings go in by one call, because arg() with several strings replaces the
        // markers in a single pass and does not search the inserted links for further ones, as
        // chained calls would. The order follows %1 to %4, hence end appears twice.
        text += brbr + paragraph.arg(faqStart, end, mailStart, end);
    }
    return text;
}

QString ErrorMessageHandler::getErrorMessage(const std::runtime_error& e)
{
    // The throw site is read from BaseException, so another exception is reported by its what()
    // text alone.
    if (const auto* base = dynamic_cast<const BaseException*>(&e))
        return getErrorMessage(*base);
    return getReason(e);
}

QString ErrorMessageHandler::getErrorMessage(const BaseException& e)
{
    // Works like the chain in getUserInfo and needs the same care about order and matching
    // overloads. Content-management and table-selection exceptions have no branch here and end in
    // the general text below.
    if (const auto* x = dynamic_cast<const Media::AudioException*>(&e))
        return getErrorMessage(*x);
    if (const auto* x = dynamic_cast<const content::ContentCreationException*>(&e))
        return getErrorMessage(*x);
    if (const auto* x = dynamic_cast<const FileLoadException*>(&e))
        return getErrorMessage(*x);
    if (const auto* x = dynamic_cast<const content::OnlineContentDeserializationException*>(&e))
        return getErrorMessage(*x);
    if (const auto* x = dynamic_cast<const content::al::UserContentMigratorException*>(&e))
        return getErrorMessage(*x);
    if (const auto* x = dynamic_cast<const worksheet::ZadozudevSerializationException*>(&e))
        return getErrorMessage(*x);
    return getReasonAndLocation(e);
}

QString ErrorMessageHandler::getErrorMessage(const Media::AudioException& e)
{
    return getReasonAndLocation(e);
}

QString ErrorMessageHandler::getErrorMessage(const content::ContentCreationException& e)
{
    QString text;
    for (const auto& [path, exception] : e.failures()) {
        // A file-load report names its files itself, so it goes in without the quoted heading that
        // other failures get.
        if (const auto* load = dynamic_cast<const FileLoadException*>(exception.get())) {
            text += getErrorMessage(*load);
            continue;
        }
        // Names are not escaped, as this text is plain. A null exception leaves the heading with
        // an empty message below it.
        text += QStringLiteral("'%1':\n%2\n\n")
                    .arg(pathNameText(path), exception ? getErrorMessage(*exception) : QString());
    }
    return text;
}

QString ErrorMessageHandler::getErrorMessage(const FileLoadException& e)
{
    QString text = getReasonAndLocation(e);
    // The count line appears from two errors on. Errors of types 7 and 3 give "Found 2 errors:",
    // then a File and Error pair for each, separated by empty lines.
    if (e.errors.size() >= 2)
        text += QStringLiteral("Found %1 errors:").arg(qulonglong(e.errors.size())) + QStringLiteral("\n\n");
    for (const auto& [name, error] : e.errors) {
        text += QStringLiteral("File: %1\nError: %2")
                    .arg(fromStd(name), QLatin1String(fileLoadReasonText(error.reason)));
        text += QStringLiteral("\n\n");
    }
    // Only the first error's detail is added, and it comes after the whole list, so with several
    // files it belongs to the first entry.
    if (!e.errors.empty() && !e.errors.front().second.detail.empty())
        text += fromStd(e.errors.front().second.detail);
    return text;
}

QString ErrorMessageHandler::getErrorMessage(const content::OnlineContentDeserializationException& e)
{
    // Differs from getReasonAndLocation in having one line break instead of two, so the path list
    // follows directly under the location.
    QString text = getReason(e) + QStringLiteral(" at: ") + throwSite(e) + QStringLiteral("\nPaths:\n");
    for (const auto& path : e.paths())
        text += pathNameText(path) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    return text;
}

QString ErrorMessageHandler::getErrorMessage(const content::al::UserContentMigratorException& e)
{
    // fromLatin1 in place of translated() keeps the sentence in its source language, with the same
    // figures the user sees.
    return getReasonAndLocation(e) +
           QString::fromLatin1(diskSpaceText).arg(mebibytes(e.availableBytes()), mebibytes(e.requiredBytes()));
}

QString ErrorMessageHandler::getErrorMessage(const worksheet::ZadozudevSerializationException& e)
{
    QString text = getReasonAndLocation(e);
    if (e.path())
        text += QStringLiteral("File: %1\n").arg(pathNameText(e.path()));
    // Title and reason stay in source form, so the report reads the same in every interface
    // language.
    text += QStringLiteral("Error: %1\n").arg(QLatin1String(kindTitle(e.kind())));
    text += QStringLiteral("Reason: %1\n").arg(QLatin1String(serializationReasonText(e.kind(), e.reasonCode())));
    return text;
}

QString ErrorMessageHandler::getReason(const std::runtime_error& e)
{
    // The bytes of what() are taken as UTF-8, as fromStd does for other texts.
    return QString::fromUtf8(e.what());
}

QString ErrorMessageHandler::getReasonAndLocation(const BaseException& e)
{
    return getReason(e) + QStringLiteral(" at: ") + throwSite(e) + QStringLiteral("\n\n");
}

} // namespace JXV
