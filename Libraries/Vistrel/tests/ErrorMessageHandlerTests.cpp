/*
 * Checks the two texts ErrorMessageHandler makes from an exception: rich text for the user and a
 * plain, detailed error message. A table pairs a factory for each exception with its expected
 * texts, built from shared constants, and one test runs the whole table through both the
 * BaseException and the std::runtime_error overloads. The other tests cover what exact texts in a
 * table do not: grouping by reason, type numbers without a text, file names with markup or percent
 * signs, null entries and very large inputs. Wording changed in the handler has to be changed here
 * too.
 */
#include "MessageTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/HostExceptions.h>
#include <Vistrel/impl/ErrorMessageHandler.h>

#include <Content/ContentManager.h>
#include <Content/OnlineContentDeserializationException.h>
#include <Core/LogCapture.h>
#include <Tessel/table/TableXSelectionException.h>
#include <Trovia/IUserContentManager.h>
#include <Trovia/UserContentMigratorException.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace JXV::uibase::test {
namespace {

using content::ContentCreationException;
using Media::AudioException;
using worksheet::ZadozudevSerializationException;

// Ends the content management text by itself and is also part of deletedHint.
const QString instanceHint = QStringLiteral(
    "Please check whether there is more than one instance of the Velmora opened. If that's the case please close all "
    "of them and try again with only one open instance of Velmora. Note that in client/server environments multiple "
    "computers might access the same content, causing this problem. If this doesn't solve the problem then please "
    "contact our support team.");
const QString notFound = QStringLiteral("The file could not be found.");
const QString corrupted = QStringLiteral(
    "The file is corrupted. This could be caused by a damaged volume (e.g. USB stick) or since you already received "
    "the file in a corrupted state. Does the file have the correct file extension?");
const QString internalFile = QStringLiteral(
    "Most probably you tried to open an internal file inside the actual worksheet and not the worksheet itself. "
    "Please open the file with the suffix '.jxvdoc' in your Velmora instead.");
// Begins with a space because it follows directly on a finished sentence. It has to stay below
// instanceHint, since constants in one file are initialised in the order they are defined.
const QString deletedHint =
    QStringLiteral(" Maybe the file or package was deleted by another Velmora instance. ") + instanceHint;
// Expected when the number of failed files is not one, in the cases with 0 and with 2. With a
// single file the reason itself is given instead.
const QString seeDetails = QStringLiteral(
    "<br><br>Check out the detailed error message below to find out which files could not be loaded and why they "
    "could not be loaded.");
// The text for whatever has no special handling: a plain BaseException, a null entry or a
// std::runtime_error of another origin.
const QString unexpected = QStringLiteral(
    "An unexpected error occurred. Sorry for the inconvenience.<br><br><a href='https://example.invalid/hilfe/faq'>"
    "Please contact support.</a>");
// The throw place that located() attaches by default, as it appears after the message. It ends
// with an empty line, so any details that follow start a paragraph of their own.
const QString site = QStringLiteral(" at: Loader(42): [read]\n\n");

// One row of the table. A null userInfo or errorMessage means that the text is not compared, which
// differs from an empty one.
struct Case
{
    const char* name;
    // A factory instead of a finished exception, so that rows with different exception classes fit
    // one type and each test builds its own object.
    std::function<std::shared_ptr<BaseException>()> make;
    QString userInfo;
    QString errorMessage;
};

// Turns a function returning E into one returning a shared BaseException. The object is created as
// E, so its real class survives and the handler can tell it apart; a copy into a BaseException
// would lose it. Callers name E because it cannot be deduced from a lambda.
template <class E>
std::function<std::shared_ptr<BaseException>()> maker(std::function<E()> build)
{
    return [build] { return std::make_shared<E>(build()); };
}

// Wraps the failures of single files in the outer exception, with a throw place attached. Its own
// message is not expected in the handler's texts.
ContentCreationException creation(ContentCreationException::Failures failures)
{
    return located(ContentCreationException("Creation of one or more content-objects failed", std::move(failures)));
}

// Makes a file error fit as an entry of the failures, again keeping its real class.
std::shared_ptr<BaseException> shared(FileLoadException e)
{
    return std::make_shared<FileLoadException>(std::move(e));
}

// The order matters: the grouping test takes the entry at index 2, so new cases belong after the
// first three.
std::vector<Case> cases()
{
    const QString tableInfo = QStringLiteral("The desired table manipulation requires a valid cell selection.");
    std::vector<Case> all;

    // Without entries the introduction still appears, with nothing after it. The error message is
    // left unchecked.
    all.push_back({"content creation without entries", maker<ContentCreationException>([] { return creation({}); }),
                   QStringLiteral("The following files could not be added:<br><br>"), QString()});

    // A single failure gets a sentence naming the file, followed by the complete user text of the
    // inner exception. The error message consists of the inner one alone.
    all.push_back({"content creation with one entry", maker<ContentCreationException>([] {
                       return creation({{pathOf(QStringLiteral("/pics/a.png")), shared(fileLoad({{"/pics/a.png", 3}}))}});
                   }),
                   QStringLiteral("The file /pics/a.png could not be added.<br><br>Unfortunately loading 1 file(s) "
                                  "failed.<br><br>Reason: The file is completely empty and thus can't be loaded. "
                                  "Please make sure that it is valid and not corrupted.<br><br>File: /pics/a.png"),
                   QStringLiteral("File load error: /pics/a.png") + site +
                       QStringLiteral("File: /pics/a.png\nError: The file is completely empty and thus can't be "
                                      "loaded. Please make sure that it is valid and not corrupted.\n\n")});

    // Both texts are null here because the order of two files in a group can vary; a separate test
    // compares this case. In the table it just checks that both overloads agree.
    all.push_back(
        {"content creation with four entries grouped by reason", maker<ContentCreationException>([] {
             return creation({
                 {pathOf(QStringLiteral("/p/one.png")), shared(fileLoad({{"/p/one.png", 7}}))},
                 {pathOf(QStringLiteral("/p/two.png")), shared(fileLoad({{"/p/two.png", 2}}))},
                 {pathOf(QStringLiteral("/p/three.png")), shared(fileLoad({{"/p/three.png", 7}}))},
                 {pathOf(QStringLiteral("/p/table.png")),
                  std::make_shared<worksheet::model::tableX::TableXSelectionException>(
                      located(worksheet::model::tableX::TableXSelectionException("not a rectangle")))},
             });
         }),
         QString(), QString()});

    // An empty error list still gives valid texts: a count of 0, and a headline in which no path
    // follows the colon.
    all.push_back({"file load without errors", maker<FileLoadException>([] { return fileLoad({}); }),
                   QStringLiteral("Unfortunately loading 0 file(s) failed.") + seeDetails,
                   QStringLiteral("File load error: ") + site});

    // For a file inside a .jxap package, the user text leaves out the File line and ends with the
    // link, while the error message still names the path.
    all.push_back({"file load of an internal file inside an asset package", maker<FileLoadException>([] {
                       return fileLoad({{"/c/Unit.jxap/page.json", 1}});
                   }),
                   QStringLiteral("Unfortunately loading 1 file(s) failed.<br><br>Reason: ") + internalFile +
                       QStringLiteral(" <a href=\"https://example.invalid/faq/"
                                      "fehler-beim-oeffnen-der-arbeitsblatt-datei-qv2-mvd-oder-qv-mvd\">Learn more</a>"),
                   QStringLiteral("File load error: /c/Unit.jxap/page.json") + site +
                       QStringLiteral("File: /c/Unit.jxap/page.json\nError: ") + internalFile + QStringLiteral("\n\n")});

    // Outside a package the File line is back. The inner detail is added at the end of the error
    // message and is kept from the user text.
    all.push_back({"file load of an internal file outside packages", maker<FileLoadException>([] {
                       return fileLoad({{"/Users/x/doc.jxvdoc", 1}}, "WFT_UNDEFINED", "inner detail");
                   }),
                   QStringLiteral("Unfortunately loading 1 file(s) failed.<br><br>Reason: ") + internalFile +
                       QStringLiteral(" <a href=\"https://example.invalid/faq/"
                                      "fehler-beim-oeffnen-der-arbeitsblatt-datei-qv2-mvd-oder-qv-mvd\">Learn "
                                      "more</a><br><br>File: /Users/x/doc.jxvdoc"),
                   QStringLiteral("File load error: /Users/x/doc.jxvdoc") + site +
                       QStringLiteral("File: /Users/x/doc.jxvdoc\nError: ") + internalFile +
                       QStringLiteral("\n\ninner detail")});

    // The kind string changes the noun to worksheet(s). With two files, the user text gives just
    // the count and hints, and the error message starts with the number of errors and lists each;
    // its headline names the first path alone.
    all.push_back({"file load with two missing files", maker<FileLoadException>([] {
                       return fileLoad({{"/w/a.jxvdoc", 7}, {"/w/b.jxvdoc", 7}}, "WFT_ZADOZUDEV");
                   }),
                   QStringLiteral("Unfortunately loading 2 worksheet(s) failed.") + deletedHint + seeDetails,
                   QStringLiteral("File load error: /w/a.jxvdoc") + site + QStringLiteral("Found 2 errors:\n\n") +
                       QStringLiteral("File: /w/a.jxvdoc\nError: ") + notFound + QStringLiteral("\n\n") +
                       QStringLiteral("File: /w/b.jxvdoc\nError: ") + notFound + QStringLiteral("\n\n")});

    // The same layout as for other single files, with template(s) as the noun for this kind.
    all.push_back({"template load", maker<FileLoadException>([] { return fileLoad({{"/t/x.jxvtpl", 2}}, "WFT_TEMPLATE"); }),
                   QStringLiteral("Unfortunately loading 1 template(s) failed.<br><br>Reason: ") + corrupted +
                       QStringLiteral("<br><br>File: /t/x.jxvtpl"),
                   QStringLiteral("File load error: /t/x.jxvtpl") + site + QStringLiteral("File: /t/x.jxvtpl\nError: ") +
                       corrupted + QStringLiteral("\n\n")});

    // Type 1 selects the first sentence; the advice about the recording device is common to the
    // known types, as the separate audio test shows for 0 and 2.
    all.push_back({"audio recording", maker<AudioException>([] { return located(AudioException("no device", 1)); }),
                   QStringLiteral("Failed to start recording. Please check if the recording device is installed "
                                  "correctly."),
                   QStringLiteral("no device") + site});

    all.push_back({"content management", maker<content::ContentManagementException>([] {
                       return located(content::ContentManagementException("no right"));
                   }),
                   QStringLiteral("An error occurred while managing the content. ") + instanceHint,
                   QStringLiteral("no right") + site});

    // The user text gives the number of items and the error message their paths. The throw place
    // is spelled out because a single line break follows it here, where site has two.
    all.push_back({"online content", maker<content::OnlineContentDeserializationException>([] {
                       return located(content::OnlineContentDeserializationException(
                           {pathOf(QStringLiteral("/o/1.png")), pathOf(QStringLiteral("/o/2.png"))}));
                   }),
                   QStringLiteral("2 item(s) could not be copied.<br>It is currently not possible to copy and paste "
                                  "content from online sources between two Velmora instances.<br>Please use the "
                                  "online search again in the target instance to find and insert those items."),
                   QStringLiteral("Failed to copy/paste online content between instances. at: Loader(42): [read]\n"
                                  "Paths:\n/o/1.png\n/o/2.png\n\n")});

    // The exception's own message is for the error message; the user gets a fixed sentence.
    all.push_back({"table selection", maker<worksheet::model::tableX::TableXSelectionException>([] {
                       return located(worksheet::model::tableX::TableXSelectionException("not a rectangle"));
                   }),
                   tableInfo, QStringLiteral("not a rectangle") + site});

    // The first number is the space required and the second the space available, both in bytes.
    // 1048576 is 1024 times 1024 and so reads 1MB, without a decimal.
    all.push_back({"migration disk space", maker<content::al::UserContentMigratorException>([] {
                       return located(content::al::UserContentMigratorException("disk full", 1048576, 0));
                   }),
                   QStringLiteral("Not enough diskspace avaliable to adapt your user images and sounds. Available: "
                                  "0MB; required: 1MB"),
                   QStringLiteral("disk full") + site +
                       QStringLiteral("Not enough diskspace avaliable to adapt your user images and sounds. "
                                      "Available: 0MB; required: 1MB")});

    // 1572864 divided by 1048576 is 1.5, so a fraction is kept where there is one.
    all.push_back({"migration disk space in tenths", maker<content::al::UserContentMigratorException>([] {
                       return located(content::al::UserContentMigratorException("disk full", 1572864, 1572864));
                   }),
                   QStringLiteral("Not enough diskspace avaliable to adapt your user images and sounds. Available: "
                                  "1.5MB; required: 1.5MB"),
                   QString()});

    // The first number tells what failed, 2 for saving and 0 for loading, and the second the
    // reason. Saving also gets the links to the article and to support.
    all.push_back({"worksheet save", maker<ZadozudevSerializationException>([] {
                       return located(ZadozudevSerializationException("locked", 2, 0, pathOf(QStringLiteral("/w/s.jxvdoc"))));
                   }),
                   QStringLiteral("Failed to save the worksheet.<br><br>You do not have write access or the worksheet "
                                  "is already opened in another Velmora instance.<br><br>File:<br>/w/s.jxvdoc<br><br>"
                                  "For possible solutions check out <a href='https://example.invalid/faq/"
                                  "dateiproblem-b'>this FAQ article</a>. If the problem still occurs please contact "
                                  "our support: <a href='mailto:support@example.invalid?subject=error-on-saving-B'>"
                                  "support@example.invalid</a>"),
                   QStringLiteral("locked") + site +
                       QStringLiteral("File: /w/s.jxvdoc\nError: Failed to save the worksheet.\nReason: You do not "
                                      "have write access or the worksheet is already opened in another Velmora "
                                      "instance.\n")});

    // Reason 0 again, but worded for loading: the text depends on both numbers together. No links
    // follow.
    all.push_back({"worksheet load", maker<ZadozudevSerializationException>([] {
                       return located(ZadozudevSerializationException("locked", 0, 0, pathOf(QStringLiteral("/w/l.jxvdoc"))));
                   }),
                   QStringLiteral("Failed to load the worksheet.<br><br>The worksheet is probably already opened in "
                                  "another Velmora instance.<br><br>File:<br>/w/l.jxvdoc"),
                   QStringLiteral("locked") + site +
                       QStringLiteral("File: /w/l.jxvdoc\nError: Failed to load the worksheet.\nReason: The worksheet "
                                      "is probably already opened in another Velmora instance.\n")});

    // An unknown kind gives an empty first sentence, so the user text starts with line breaks.
    // Without a path the File line is left out of both texts.
    all.push_back({"worksheet with unknown kind and reason, no path", maker<ZadozudevSerializationException>([] {
                       return located(ZadozudevSerializationException("odd", 9, 3));
                   }),
                   QStringLiteral("<br><br>Unknown reason"),
                   QStringLiteral("odd") + site + QStringLiteral("Error: \nReason: Unknown reason\n")});

    all.push_back({"plain base exception", maker<BaseException>([] { return located(BaseException("boom")); }),
                   unexpected, QStringLiteral("boom") + site});

    // The folders in front are cut off at backslashes as well, leaving Loader(42) as in site.
    all.push_back({"throw site written with backslashes", maker<BaseException>([] {
                       return located(BaseException("boom"), "C:\\src\\x\\Loader", "42", "read");
                   }),
                   unexpected, QStringLiteral("boom") + site});

    // Built without located(), so there is no throw place and a fixed marker takes its position.
    all.push_back({"throw site unknown", maker<BaseException>([] { return BaseException("boom"); }), unexpected,
                   QStringLiteral("boom at: <unknown>\n\n")});
    return all;
}

TEST(ErrorMessageHandlerTest, EveryCaseGivesItsTextsAlsoThroughTheRuntimeErrorOverloads)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto e = c.make();
        const QString info = ErrorMessageHandler::getUserInfo(*e);
        const QString message = ErrorMessageHandler::getErrorMessage(*e);
        // Null marks a text that is not compared here. The conversion to std::string makes a
        // mismatch readable in the test output.
        if (!c.userInfo.isNull()) {
            EXPECT_EQ(info.toStdString(), c.userInfo.toStdString());
        }
        if (!c.errorMessage.isNull()) {
            EXPECT_EQ(message.toStdString(), c.errorMessage.toStdString());
        }
        // The reference has the base type, so the compiler picks the other overload. It has to
        // find the real class again and give the same texts.
        const std::runtime_error& asRuntime = *e;
        EXPECT_EQ(ErrorMessageHandler::getUserInfo(asRuntime), info);
        EXPECT_EQ(ErrorMessageHandler::getErrorMessage(asRuntime), message);
    }
}

TEST(ErrorMessageHandlerTest, FourFailedFilesAreGroupedByReasonWithOtherErrorsLast)
{
    const auto all = cases();
    // Index 2 is the case with four entries, whose exact texts the table leaves open.
    const auto e = all[2].make();
    const QString info = ErrorMessageHandler::getUserInfo(*e);
    // The corrupted file, type 2, comes before the missing ones, type 7, although it was listed
    // between them. Files with the same reason share one Reason line, and the table error, which
    // has no such type, closes the text.
    const QString expected =
        QStringLiteral("The following files could not be added:<br><br>") + QStringLiteral("/p/two.png<br><br>Reason: ") +
        corrupted + QStringLiteral("<br><br><br>") + QStringLiteral("/p/one.png<br>/p/three.png<br><br>Reason: ") +
        notFound + QStringLiteral("<br><br><br>") +
        QStringLiteral("/p/table.png<br>The desired table manipulation requires a valid cell selection.<br><br>");
    // The map is ordered by object identity, so the two missing files may come in either order.
    const QString swapped = QString(expected).replace(QStringLiteral("/p/one.png<br>/p/three.png"),
                                                      QStringLiteral("/p/three.png<br>/p/one.png"));
    EXPECT_TRUE(info == expected || info == swapped) << info.toStdString();

    const QString message = ErrorMessageHandler::getErrorMessage(*e);
    // The error message is not grouped: each file has its own part with its own throw place. The
    // outer exception's message must not appear.
    EXPECT_TRUE(message.contains(QStringLiteral("'/p/table.png':\nnot a rectangle") + site)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("File load error: /p/two.png") + site));
    EXPECT_FALSE(message.contains(QStringLiteral("Creation of one or more")));
}

TEST(ErrorMessageHandlerTest, EveryReasonTypeHasItsTextAndOthersReadUnknown)
{
    // Each type number with the beginning of its text. 4, 6 and 20 as well as -1 have none and
    // must read as unknown instead of failing.
    const std::vector<std::pair<int, const char*>> starts = {
        {0, "Undefined reason"},
        {1, "Most probably you tried"},
        {2, "The file is corrupted."},
        {3, "The file is completely empty"},
        {4, "Unknown reason"},
        {5, "The file was created with a newer version"},
        {6, "Unknown reason"},
        {7, "The file could not be found."},
        {8, "The file seems to be a PDF file"},
        {9, "The file seems to be a ZIP file"},
        {10, "The file is too big."},
        {11, "The file could not be opened, possibly"},
        {12, "The file has an invalid version number."},
        {13, "Unfortunately the worksheet is corrupted and cannot be opened. The inner structure file of the "
             "worksheet is missing. Please contact us: support@example.invalid"},
        {14, "This is an encrypted backup file."},
        {15, "An unknown exception happened."},
        {16, "The file could not be loaded due to an unknown reason."},
        {17, "The media seems not to contain an mp3 format"},
        {18, "The file is not a valid worksheet file (wrong file header)."},
        {19, "The document used the new platform independent text rendering."},
        {20, "Unknown reason"},
        {-1, "Unknown reason"},
    };
    for (const auto& [type, start] : starts) {
        SCOPED_TRACE(type);
        const auto e = fileLoad({{"/f/x.jxvdoc", type}});
        // The label in front ties the text to its position, so it is enough to compare how the
        // reason begins.
        EXPECT_TRUE(ErrorMessageHandler::getUserInfo(e).contains(QStringLiteral("Reason: ") + QLatin1String(start)));
        EXPECT_TRUE(ErrorMessageHandler::getErrorMessage(e).contains(QStringLiteral("Error: ") + QLatin1String(start)));
        // The deletion hint belongs to missing files only.
        EXPECT_EQ(ErrorMessageHandler::getUserInfo(e).contains(QStringLiteral("deleted by another")), type == 7);
    }
}

TEST(ErrorMessageHandlerTest, AnUnknownAudioTypeIsLoggedAndReadsUndefinedError)
{
    // Has to exist before the handler is called, or the warning would not be caught.
    LogCapture capture;
    const auto e = located(AudioException("odd", 5));
    // Type 5 has no text, so the user sees two words without the advice about the recording
    // device, and exactly one warning names the number.
    EXPECT_EQ(ErrorMessageHandler::getUserInfo(e), QStringLiteral("Undefined error"));
    const auto warnings = capture.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // Checked in two parts, leaving out the line number between them, so that moving code in the
    // handler does not break the test.
    EXPECT_NE(warnings[0].find("ErrorMessageHandler.cpp("), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("): [audioExceptionTypeToString] Undefined error type: 5"), std::string::npos)
        << warnings[0];

    // The remaining known types; type 1 is in the table above.
    for (const auto& [type, text] : std::vector<std::pair<int, const char*>>{
             {0, "Failed to initialize."}, {2, "Failed to write mp3 data."}})
        EXPECT_EQ(ErrorMessageHandler::getUserInfo(located(AudioException("x", type))),
                  QLatin1String(text) + QStringLiteral(" Please check if the recording device is installed correctly."));
}

TEST(ErrorMessageHandlerTest, OutsideNamesAppearLiterallyAndEscapedInRichText)
{
    // Text put together by repeated QString::arg calls would take %1 or %2 in a file name for a
    // place to fill. The tag in the first name shows whether the name is escaped.
    for (const std::string name : {"/d/100%2 <b>x</b>.png", "/d/%1%2.png"}) {
        SCOPED_TRACE(name);
        const QString plain = QString::fromStdString(name);
        const QString escaped = plain.toHtmlEscaped();

        const auto load = fileLoad({{name, 2}});
        // User texts are rich text and need the escaped name; error messages are plain text and
        // must show the name as it is.
        EXPECT_TRUE(ErrorMessageHandler::getUserInfo(load).endsWith(QStringLiteral("File: ") + escaped));
        EXPECT_TRUE(ErrorMessageHandler::getErrorMessage(load).contains(QStringLiteral("File: ") + plain + '\n'));

        const auto one = creation({{pathOf(plain), std::make_shared<BaseException>("x")}});
        EXPECT_TRUE(ErrorMessageHandler::getUserInfo(one).startsWith(QStringLiteral("The file ") + escaped +
                                                                     QStringLiteral(" could not be added.")));
        // The loading kind is used because its user text ends with the path, which lets endsWith
        // check the name to its last character.
        const auto saving = located(ZadozudevSerializationException("locked", 0, 0, pathOf(plain)));
        EXPECT_TRUE(ErrorMessageHandler::getUserInfo(saving).endsWith(QStringLiteral("File:<br>") + escaped));
        EXPECT_TRUE(ErrorMessageHandler::getErrorMessage(saving).contains(QStringLiteral("File: ") + plain + '\n'));
    }
}

TEST(ErrorMessageHandlerTest, MissingPiecesGiveFixedTextsWithoutCrashing)
{
    // An entry without an exception, among others and alone.
    const auto alone = creation({{pathOf(QStringLiteral("/n/a.png")), nullptr}});
    // A missing exception is treated like an unexpected error, and the file is still named.
    EXPECT_EQ(ErrorMessageHandler::getUserInfo(alone),
              QStringLiteral("The file /n/a.png could not be added.<br><br>") + unexpected);
    // The second entry lacks the path too. Neither text may fail on it, and the first entry must
    // still be reported.
    const auto two = creation({{pathOf(QStringLiteral("/n/a.png")), nullptr}, {nullptr, nullptr}});
    EXPECT_TRUE(ErrorMessageHandler::getUserInfo(two).contains(QStringLiteral("/n/a.png<br>") + unexpected));
    EXPECT_NO_THROW(ErrorMessageHandler::getErrorMessage(two));

    const std::runtime_error plain("not ours");
    // This exception does not come from BaseException, so the user gets the general text and the
    // other two functions return its message unchanged, without a throw place.
    EXPECT_EQ(ErrorMessageHandler::getUserInfo(plain), unexpected);
    EXPECT_EQ(ErrorMessageHandler::getErrorMessage(plain), QStringLiteral("not ours"));
    EXPECT_EQ(ErrorMessageHandler::getReason(plain), QStringLiteral("not ours"));
}

TEST(ErrorMessageHandlerTest, LargeExceptionsGiveTheirFullTexts)
{
    ContentCreationException::Failures failures;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "/big/f" + std::to_string(i) + ".png";
        // Every third file, starting with 0, is missing and the others are corrupted: 3334 and
        // 6666 of them. Each path is a new object, so no entry replaces another.
        failures.emplace(pathOf(QString::fromStdString(name)), shared(fileLoad({{name, i % 3 == 0 ? 7 : 2}})));
    }
    const auto many = creation(std::move(failures));
    const QString info = ErrorMessageHandler::getUserInfo(many);
    // Two reasons give two groups, however many files there are. 9999 is divisible by 3, so the
    // last file belongs to the missing ones and shows that the list is not cut short.
    EXPECT_EQ(info.count(QStringLiteral("Reason: ")), 2);
    EXPECT_TRUE(info.contains(QStringLiteral("/big/f9999.png<br>")));
    // Unlike the user text, the error message repeats the headline for each of the 10000 files.
    EXPECT_EQ(ErrorMessageHandler::getErrorMessage(many).count(QStringLiteral("File load error: ")), 10000);

    std::vector<std::pair<std::string, int>> errors;
    for (int i = 0; i < 100000; ++i)
        errors.emplace_back("/big/e" + std::to_string(i), 11);
    const auto load = fileLoad(errors);
    EXPECT_TRUE(ErrorMessageHandler::getUserInfo(load).startsWith(QStringLiteral("Unfortunately loading 100000 file(s)")));
    const QString message = ErrorMessageHandler::getErrorMessage(load);
    EXPECT_TRUE(message.contains(QStringLiteral("Found 100000 errors:\n\n")));
    // One line for each error. The headline does not add to the count, as it reads File load
    // error.
    EXPECT_EQ(message.count(QStringLiteral("File: ")), 100000);
}

} // namespace
} // namespace JXV::uibase::test
