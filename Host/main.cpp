// The host stand-in: plays the host application that creates the application object,
// has the libraries loaded and drives the system from its command line.

#include <Core/BaseException.h>
#include <Core/ClassName.h>
#include <Core/CommandLineLog.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/FileSystem/IPathProvider.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Core/Logger.h>
#include <Core/OffscreenPlatform.h>
#include <Core/ScreenSize.h>
#include <Core/MessageLine.h>
#include <Core/StandardOutput.h>
#include <Host/DocumentMigration.h>
#include <Host/CommandLine.h>
#include <Host/ContentSearchJob.h>
#include <Host/ContentServerJob.h>
#include <Host/DocumentRoad.h>
#include <Host/ExerciseJob.h>
#include <Host/HostViews.h>
#include <Host/InputFile.h>
#include <Host/InputKind.h>
#include <Host/KinetraJob.h>
#include <Host/KinetraSensorsSample.h>
#include <Host/MarketplaceJob.h>
#include <Host/MigrationJob.h>
#include <Host/NetworkApplication.h>
#include <Host/OutputFile.h>
#include <Host/PackageJob.h>
#include <Host/PrinteryJob.h>
#include <Host/ObjectFactoryConnection.h>
#include <Host/TablePreviewsJob.h>
#include <Host/RenderJob.h>
#include <Host/RichmarkJob.h>
#include <Host/ServeJob.h>
#include <Host/ShowJob.h>
#include <Host/TermsJob.h>
#include <Host/UserContentJob.h>
#include <Host/WholeLineOutput.h>
#include <Hostwork/DorvaneApplication.h>
#include <Hostwork/JxvPathInitializer.h>
#include <Trovia/IUserContentManager.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QResource>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Printed for -help only; a command line that does not parse gets one error line pointing to -help
// instead. The text states the exit codes, the default sizes and the option combinations that the
// code below enforces, so a change to valueProblem, runOpenJob or runJobs has to be carried over
// here by hand.
const char* const usage =
    "Usage: velmora-host [-verbose] [-libraries Name,Name,...] [-output FILE.json | -open FILE [-output OUT.json] |\n"
    "       -services |\n"
    "       [-open FILE] -render PNG | -exercise ... | -terms ... | -serve ... | -tld HOST | -printery URL |\n"
    "       -marketplace ID |\n"
    "       [-open FILE] -show WIDGET -screenshot PNG [-scale 2] [-screen WxH] [-page N] |\n"
    "       -user-content DIR [-services] |\n"
    "       -kinetra-export SCENE | -kinetra-simulate SCENE | -kinetra-sensors |\n"
    "       -rtf FILE.rtf [-output FILE] | [-user-content DIR] -migrate-user-content DIR |\n"
    "       -content-server URL | -search WORDS]\n"
    "By default: builds a sample worksheet, saves it (to FILE, or to the user's Samples\n"
    "folder), reads it back, compares and reports the version it needs.\n"
    "-open FILE [-output OUT]: reads a saved worksheet and reports it; with -output, also saves\n"
    "what was read to OUT. -open FILE.rtf [-output OUT] puts the converted text of FILE.rtf into a text item\n"
    "of the sample worksheet, then saves it (to OUT, or to the user's Samples folder) and reads it back.\n"
    "-open FILE.jxap (or .jxap-preview) lists the package archive's entries, then the package's\n"
    "metadata keys in order, its filters and each content's name, type and category.\n"
    "-open FILE.mvd, FILE.qvt (older worksheets and templates) or FILE.xml (a story collection) lists\n"
    "the file's contents with name, type, tags, page count and preview size.\n"
    "Saving keeps copies of the document's contents beside the file (FALLBACK_CONTENT, pictures\n"
    "fitted to their size); -open gives items whose content is missing those copies.\n"
    "-render PNG: paints the frames of every table and every chart on the first page of the document\n"
    "opened with -open (or of a sample table with single, double and masked lines and a merged cell,\n"
    "and a sample chart with its legend beside it) into PNG.\n"
    "-services: lists the services the libraries registered, each with its class, and the asset package\n"
    "manager's state, and does nothing else; with a user content manager registered, also its groups\n"
    "with their sizes and its event history; last, the user content migration's state and disk figures.\n"
    "-user-content DIR: binds the user content folders to DIR (DIR, DIR/Data, DIR/Previews and\n"
    "DIR/Fallback), starts the user content manager over what is there and prints what the start-up\n"
    "did: the group files it wrote, the groups with their sizes and the events.\n"
    "-migrate-user-content DIR: migrates the category folders of DIR, taken as the former picture folder,\n"
    "into groups of the user's own content (kept by the manager -user-content starts), then carries the\n"
    "older layout beside the user content folder (its catalogues, Data and Previews) into the store,\n"
    "keeping a scrambled backup in Trash before removing it; prints each progress step and event, then\n"
    "the final state.\n"
    "-content-server URL: asks the content server at URL (https; http only on a loopback host) for its\n"
    "packages and lists each with its version, title and install state. Without it no server is asked.\n"
    "-search WORDS: runs the content browser's keyword search for WORDS over the installed packages and\n"
    "the user's own pictures and sounds and prints the hits with their types.\n"
    "-show WIDGET -screenshot PNG [-scale F] [-screen WxH]: renders one widget of the base UI (MainWindow,\n"
    "ClickableLabel, TaggedPushButton, ProgressBarDialog, ...; an unknown name lists them) into PNG,\n"
    "at a device pixel ratio of F (1 to 4; 1 unless given), on a screen of W x H pixels (-screen 1280x800;\n"
    "the offscreen platform's 800x600 unless given); it warns of every widget the window does not show\n"
    "in full (\"Not fully visible: ...\"). start-screen shows the main window with the\n"
    "start screen over it (the worksheets of the user's Samples folder, a built-in update notice),\n"
    "splash the splash screen at 60 %, boardwork-intro the board introduction on page N (0 to 8);\n"
    "info-banner, warning-bar, notifications and error-box show the message widgets; tooltip-demo a\n"
    "button with an advanced tooltip from a sample archive beside the popup its hovering opens; event-log the\n"
    "network event log over the HTTP access's history (with a few sample events), qr-dialog the QR\n"
    "connect dialog; toolbar, floating-toolbar, table-picker, find-replace and hyperlinks the editing\n"
    "toolbars and dialogs ([-open FILE] -show find-replace|hyperlinks works on FILE's texts and links).\n"
    "marketplace and upload the marketplace dialog and the upload dialog over a sample catalogue. The main\n"
    "window's status bar holds the online indicator when the HTTP access is served.\n"
    "-exercise [Kind] [-seed S] [-config FILE]: builds one exercise of a kind from its default\n"
    "configuration or the configuration in FILE and prints it; without a kind, lists the kinds.\n"
    "-terms Operation [-count N] [-seed S]: prints N arithmetic terms (Addition, Subtraction,\n"
    "Multiplication or Division) drawn from a default configuration.\n"
    "-table-previews DIR: writes the preview of each built-in table format to DIR as PNG, at full\n"
    "size (\"<format>.png\") and 100 pixels high (\"<format>-100.png\").\n"
    "-serve FILE -origin O [-ports A-B]: serves FILE at /content and a one-time /ping on 127.0.0.1\n"
    "and ::1 to the web origin O, on the first port of A-B (60100-60120) free on both; prints the\n"
    "port and each event until stopped (SIGINT or SIGTERM).\n"
    "-tld HOST: prints whether HOST ends in a listed public suffix (true or false).\n"
    "-marketplace ID: downloads the marketplace worksheet with the number ID into a temporary file and\n"
    "reports it as -open does (without a configured catalogue, a small one is written first: 1001 is\n"
    "stored plain, 1002 framed and compressed).\n"
    "-printery URL: connects a print-shop client to the service at URL (https, or http to this\n"
    "machine) and prints the result, the bindings with their formats, and the last error.\n"
    "-kinetra-export SCENE: prints the interactive document of the interactive worksheet in SCENE\n"
    "(pages, items and their behaviours, as JSON).\n"
    "-kinetra-simulate SCENE: runs the scripted input of SCENE step by step and prints each step's\n"
    "scene events, the links the host opens (http and https only) and the pages it shows, and the\n"
    "items' states; with expectations in SCENE, whether the run met them (exit code 1 if not).\n"
    "-kinetra-sensors: plays one click and one drag on two overlapping items with click and drag\n"
    "    sensors, and prints the sensors' numbers and the outputs each step fired.\n"
    "-rtf FILE.rtf [-output FILE]: converts the RTF into rich-text HTML, writes it to FILE (or prints it)\n"
    "and reports the vertical alignment (top, center or bottom).\n"
    "One job a run, each option once. Results go to standard output; a problem is one line on standard\n"
    "error, text from a file with its control characters escaped. The libraries'\n"
    "warnings are printed only when asked for: -verbose, or the environment variable VELMORA_VERBOSE=1.\n"
    "Exit codes: 0 done; 1 the work failed (a write, a request, a conversion); 2 bad usage or bad input\n"
    "(an unknown option or value, an option given twice, a missing, unreadable, empty or wrong-kind file).\n";

// The list initApplication gets when -libraries is not given. runHost may still take Parcelo out
// of it, by that exact spelling, so a renamed entry has to be renamed there too.
QStringList defaultLibraries()
{
    // Names are matched as plain strings; a list given with -libraries replaces this one entirely
    // and is not merged with it.
    return {"Content", "HostServices", "Vistrel", "Trovia", "Hostwork", "Plinth", "Panora", "Exercise", "Tessel", "Wordling",
            "Drillforge", "Wirely", "Strata", "Conveya", "Glimpso", "Parcelo", "Kinetra", "Dodidure",
            "Drillpane", "Agora", "Bazaro", "Transfold"};
}

// The word dictionaries, built from the system's word lists beside the host; the libraries read
// them while they load.
QString dictionariesFile() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Dictionaries.rcc"); }

// The user's data stays where the libraries found "$(UserData)" while they loaded; the other named
// paths follow from it.
void initPaths(JXV::IObjectRegistry& registry, const std::optional<QString>& ownPictures)
{
    // Both services come from the registry, so this can run only once the libraries have
    // registered them; runHost therefore connects it as a post-init handler instead of calling it
    // directly.
    const auto factory = registry.getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
    const auto provider = registry.getObject<JXV::FileSystem::IPathProvider>(JXV::FileSystem::IPathProvider::ID);
    const QString userData = JXV::FileSystem::PathProvider::defaultUserDataFolder();
    // The folders are plain string extensions of the user data folder: with /home/u/data, the
    // templates are looked for in /home/u/data/PremiumTemplates. The last argument holds a folder
    // only for a run with -migrate-user-content and is otherwise empty.
    const JXV::Hostwork::JxvPathInitializer paths(factory, userData, userData + "/PremiumTemplates",
                                                  userData + "/PreInstalledAdvancedToolTips",
                                                  userData + "/PreInstalledAssetPackages", {}, {}, {}, ownPictures);
    // The folders are made by the first write into them: a job that writes nothing there runs with a
    // home folder it cannot write.
    paths.initPathProvider(provider);
}

// Lists the entries of a package archive or, with container, of a current document container through
// the path layer, as the libraries see them; a file that is no zip archive with entries, and a
// container without a version entry, are bad input.
void listArchive(JXV::IObjectRegistry& registry, const QString& file, bool container = false)
{
    // Checked first, so that an unusable file is reported as such and not as a broken archive by
    // the test below.
    JXV::Host::requireInputFile(file);
    const auto factory = registry.getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
    const auto archive = factory->createPath(file);
    const auto entries = archive->entries(true);
    // Both halves are needed: a folder can have entries without being an archive, and a file that
    // is no archive yields none. The throw becomes exit code 2 in runHost.
    if (!archive->isFile() || entries.empty())
        throw JXV::Host::BadInput("Cannot read the archive " + archive->toString().toStdString() +
                                  ": it is not a zip archive, or it holds no entries");
    // Only the container road asks for a version entry; an asset package passes with whatever
    // entries it has.
    if (container && !JXV::Host::containerGeneration(file))
        throw JXV::Host::BadInput(JXV::Host::cannotRead(
            file, "the document container holds no version entry (such as \"" +
                      JXV::Host::currentGeneration().text().toStdString() + ".version\")"));
    std::cout << "Archive " << archive->toString().toStdString() << ": " << entries.size() << " entries\n";
    // Entry paths begin with the archive's own path, so its length plus one for the separator is
    // cut off. For /tmp/a.jxap the length is 11 and the prefix 12, and the entry
    // /tmp/a.jxap/meta.json is printed as meta.json.
    const int prefix = archive->toString().size() + 1;
    for (const auto& entry : entries) {
        // Entry names come out of the file being read, so control characters are escaped before
        // they reach the terminal.
        std::cout << "  " << JXV::escapeControlCharacters(entry->toString().mid(prefix).toStdString());
        if (entry->isFolder())
            std::cout << "/\n";
        else
            std::cout << " (" << entry->size() << " bytes)\n";
    }
    // Reached only when the version check above has passed, so the generation printed is the one
    // this host reads and writes.
    if (container)
        std::cout << "A document container of the current generation ("
                  << JXV::Host::currentGeneration().text().toStdString() << "): nothing to migrate\n";
}

// Where a worksheet is saved when no -output is given. The path factory resolves the $(UserData)
// variable, so the result depends on initPaths having run.
QString defaultOutput(JXV::IObjectRegistry& registry)
{
    // Taken from the registry on each call; the function keeps nothing between calls and creates
    // no file or folder itself.
    const auto factory = registry.getObject<JXV::FileSystem::IPathFactory>(JXV::FileSystem::IPathFactory::ID);
    return factory->createPath("$(UserData)/Samples/SampleWorksheet.json")->toString();
}

// Each registered service with the class of the object behind it.
void printServices(const JXV::IObjectRegistry& registry, std::ostream& out)
{
    // Runs over the ids in the order the registry returns them and does no sorting of its own.
    out << "Registered services:\n";
    for (const std::string& id : registry.registeredObjectIds()) {
        // An id may have no object behind it; such a line then shows the id alone. With an object,
        // typeid on the dereferenced pointer gives the class of the actual object, not of the
        // interface it is held by.
        const auto object = registry.findRegisteredObject(id);
        out << "  " << id;
        if (object)
            out << " (" << JXV::className(typeid(*object)) << ')';
        out << '\n';
    }
}

// -open FILE [-output OUT]: the road the file's kind takes.
int runOpenJob(const std::shared_ptr<JXV::IObjectRegistry>& registry, const QString& file,
               const std::optional<QString>& output)
{
    using JXV::Host::InputKind;
    // The kind is settled once, before anything is read or written, and both the -output check and
    // the switch rely on that one answer.
    const InputKind kind = JXV::Host::inputKindOf(file);
    // Only a worksheet or an RTF file is saved again.
    if (output && kind != InputKind::Worksheet && kind != InputKind::RtfFile)
        throw JXV::Host::BadInput("The option -output does not work with -open of " + JXV::Host::inputKindText(kind) +
                                  " (" + file.toStdString() + "): it saves a worksheet read from a .json file or an RTF file");
    // Has a case for each road and no default, so that a compiler warning can point out an
    // InputKind added later. Every case but Worksheet returns from inside the switch.
    switch (kind) {
    case InputKind::RtfFile:
        // An RTF file needs a target in any case, because its text is put into a sample worksheet
        // that is then saved: without -output it goes to the default sample path.
        return JXV::Host::openRtfInSampleDocument(registry, file, output ? *output : defaultOutput(*registry), std::cout,
                                                  std::cerr);
    case InputKind::OlderDocument:
        // The result of the migration is passed on as the exit code of the run.
        return JXV::Host::migrateOlderDocument(*registry, file, std::cout, std::cerr);
    case InputKind::DocumentContainer:
        // The listing is the whole job here: a container that is unreadable or has no version
        // entry leaves by exception, so reaching the return means success.
        listArchive(*registry, file, true);
        return 0;
    case InputKind::AssetPackage:
        // Listing comes first and throws on a file that is no archive, so describePackage is
        // reached only for a package whose entries could be read.
        listArchive(*registry, file);
        return JXV::Host::describePackage(*registry, file, std::cout, std::cerr);
    case InputKind::OlderWorksheet:
    case InputKind::StoryCollection:
        return JXV::Host::describeContents(*registry, file, std::cout, std::cerr);
    // Leaves the switch for the code below, the one road on which -output still decides between
    // saving again and only reporting.
    case InputKind::Worksheet:
        break;
    }
    // rewriteDocument answers with a bool, turned here into exit code 0 or 1.
    if (output)
        return JXV::Host::rewriteDocument(registry, file, *output, std::cout, std::cerr) ? 0 : 1;
    // Nothing returned is looked at, so a report ends with 0 unless an exception carries the
    // failure up to runHost.
    JXV::Host::describeDocument(registry, file, std::cout, std::cerr);
    return 0;
}

// Picks the one job of the run. The order of the tests is the precedence: each branch returns,
// apart from -user-content, which may go on to a later job. Options that are input to another job,
// such as -open for -show and -render, must be tested after those jobs, or the plain -open road
// would take the run. With no job option at all, the sample worksheet road at the end runs.
int runJobs(JXV::Hostwork::DorvaneApplication& application, const JXV::Host::CommandLine& commandLine,
            const JXV::Host::UserContentStart& userContent)
{
    // Valid only after initApplication, which runHost calls before coming here.
    const auto registry = application.objectRegistry();
    // Every marketplace action goes through the one controller the host keeps.
    const auto marketplace = JXV::Host::startMarketplaceController(registry, std::cout, std::cerr);
    // With -user-content alone the job ends here. With -services or -migrate-user-content it is
    // only the first step: start-up is reported, and the run goes on if that returned 0. A
    // non-zero result ends the run at once, so neither follow-up works on a store that did not
    // start.
    if (commandLine.has("-user-content")) {
        const int started = JXV::Host::runUserContentJob(*registry, userContent, std::cout, std::cerr);
        if (started != 0
            || (!commandLine.has("-services") && !commandLine.has("-migrate-user-content")))
            return started;
    }
    if (const auto words = commandLine.value("-search"))
        return JXV::Host::runContentSearchJob(*registry, *words, std::cout, std::cerr);
    // Tested before -migrate-user-content, so the listing wins if both get this far.
    if (commandLine.has("-services")) {
        printServices(*registry, std::cout);
        JXV::Host::describePackageManager(*registry, std::cout);
        // The registry may hold no user content manager, for instance with a shortened -libraries
        // list. The cast of an empty pointer is empty too, and the section is left out without an
        // error.
        if (const auto manager = std::dynamic_pointer_cast<JXV::content::al::IUserContentManager>(
                registry->findRegisteredObject(JXV::content::al::IUserContentManager::ID))) {
            std::cout << "User content manager:\n";
            JXV::Host::printUserContent(*manager, std::cout);
        }
        JXV::Host::printUserContentMigration(*registry, std::cout);
        return 0;
    }
    if (const auto number = commandLine.value("-marketplace"))
        return JXV::Host::runMarketplaceDownload(registry, marketplace, *number, std::cout, std::cerr);
    if (const auto url = commandLine.value("-printery"))
        return JXV::Host::runPrinteryJob(registry, QString::fromStdString(*url), std::cout, std::cerr);
    // The folder is not passed on here: runHost has already checked it, made it absolute and
    // handed it to initPaths as the own pictures folder, so the job finds it through the named
    // paths.
    if (commandLine.has("-migrate-user-content"))
        return JXV::Host::runUserContentMigration(*registry, std::cout, std::cerr);
    // The address is not an argument either; keepServicesOnThisMachine put it into the environment
    // before the libraries were loaded.
    if (commandLine.has("-content-server"))
        return JXV::Host::runContentServerJob(*registry, std::cout, std::cerr);
    if (const auto widget = commandLine.value("-show")) {
        // Dereferenced below without a test, which holds because valueProblem has already refused
        // -show without -screenshot.
        const auto file = commandLine.value("-screenshot");
        if (const auto size = commandLine.value("-screen")) {
            // Two things can fail: the text may not parse as a size in range, or the screen may
            // not take it. Both give the same message and exit code 2. It has to happen before
            // runShowJob lays out the widget, which would otherwise be measured against the old
            // screen.
            const auto parsed = JXV::Host::screenSizeOf(*size);
            if (!parsed || !JXV::setPrimaryScreenSize(*parsed)) {
                JXV::MessageLine(std::cerr)
                    << "The option -screen needs a size from 320x240 to 7680x4320, such as 1280x800";
                return 2;
            }
        }
        const auto opened = commandLine.value("-open");
        // A null document means that -open was not given. When it was, valueProblem has already
        // run worksheetProblem on the file for this job.
        const auto document = opened ? JXV::Host::loadDocument(registry, QString::fromStdString(*opened)) : nullptr;
        return JXV::Host::runShowJob(registry, QString::fromStdString(*widget), QString::fromStdString(*file), std::cout,
                                     std::cerr, commandLine.value("-page"), document);
    }
    if (commandLine.has("-exercise"))
        return JXV::Host::runExerciseJob(registry, JXV::Host::hostExerciseKinds(), commandLine,
                                         std::cout, std::cerr);
    if (const auto scene = commandLine.value("-kinetra-export"))
        return JXV::Host::runKinetraExportJob(registry, QString::fromStdString(*scene), std::cout, std::cerr);
    if (const auto scene = commandLine.value("-kinetra-simulate"))
        return JXV::Host::runKinetraSimulateJob(QString::fromStdString(*scene), std::cout, std::cerr);
    if (commandLine.has("-terms"))
        return JXV::Host::runTermsJob(commandLine, std::cout, std::cerr);
    if (const auto folder = commandLine.value("-table-previews"))
        return JXV::Host::writeTablePreviews(registry, QString::fromStdString(*folder), std::cout, std::cerr);
    // Here -open only names the document to paint. Without it the job gets no file name, and the
    // built-in sample table resource is there to paint instead.
    if (const auto png = commandLine.value("-render")) {
        const auto document = commandLine.value("-open");
        return JXV::Host::runRenderJob(registry, document ? std::optional(QString::fromStdString(*document)) : std::nullopt,
                                       QStringLiteral(":/Host/SampleFramedTable.json"), QString::fromStdString(*png),
                                       std::cout, std::cerr);
    }
    // From here on no special job was asked for: -open takes the road of its file kind, and
    // without it the sample worksheet is built, saved and read back.
    const auto output = commandLine.value("-output");
    if (const auto file = commandLine.value("-open"))
        return runOpenJob(registry, QString::fromStdString(*file),
                          output ? std::optional(QString::fromStdString(*output)) : std::nullopt);
    // The default path is worked out only when no -output was given.
    const QString fileName = output ? QString::fromStdString(*output) : defaultOutput(*registry);
    return JXV::Host::runDocumentRoad(registry, fileName, std::cout, std::cerr) ? 0 : 1;
}

// The private runtime folder the host makes when the session names none (root in a plain shell, CI),
// so that Qt has nothing to say about it; removed when the host ends.
class RuntimeFolder
{
public:
    // Sets XDG_RUNTIME_DIR for this process, so the object has to exist before the Qt application
    // does.
    RuntimeFolder()
    {
        // An empty variable counts as unset. When the session has a folder, m_folder stays empty,
        // and that is what tells the destructor to leave the session's folder alone.
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        // mkdtemp makes the folder private to the user, as Qt wants it.
        std::string pattern = QDir::tempPath().toStdString() + "/velmora-runtime-XXXXXX";
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string and must end in them. On failure it returns null: no folder is kept, the variable
        // stays as it was and the host goes on.
        if (const char* made = mkdtemp(pattern.data())) {
            // Remembered before the variable is set; a non-empty value marks a folder that this
            // object made and has to remove.
            m_folder = QString::fromLocal8Bit(made);
            qputenv("XDG_RUNTIME_DIR", m_folder.toLocal8Bit());
        }
    }
    // Not copyable, since a copy's destructor would remove the folder while the first object still
    // counts on it.
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    ~RuntimeFolder()
    {
        // Removes the folder with everything Qt or the libraries left in it, but only one made by
        // the constructor.
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }

private:
    // Empty means that there is nothing to remove: the session had a folder, or none could be
    // made.
    QString m_folder;
};

// The handler that was active before filterQtMessages, as returned by qInstallMessageHandler. The
// filter calls it without a null test, so runMain assigns it before any Qt application object is
// created.
QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform's notices of window features it lacks say nothing about the job; debug
// lines are for -verbose. Everything else of Qt's passes.
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Compared as beginnings, so text that Qt appends to a notice does not let it through.
    static const char* const lacking[] = {"This plugin does not support propagateSizeHints()",
                                          "This plugin does not support raise()",
                                          "This plugin does not support grabbing the keyboard"};
    // Debug and info messages stop here whatever the platform; warnings and worse go on to the
    // notice test.
    if ((type == QtDebugMsg || type == QtInfoMsg) && !JXV::isCommandLineVerbose())
        return;
    // On any other platform the same notices are let through, since there they may tell something
    // about the job.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        for (const char* notice : lacking)
            if (message.startsWith(QLatin1String(notice)))
                return;
    g_qtMessages(type, context, message);
}

bool isLoopbackHost(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// An http or https address with a host.
bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

// An output that names one of the job's input files; -open of a worksheet may save it over itself.
std::optional<std::string> outputOverInput(const JXV::Host::CommandLine& commandLine)
{
    using Files = std::vector<std::pair<std::string, QString>>;
    // Collects the options that were given, in the order of the list passed in and paired with
    // their file, so that a message can name the option. An absent option leaves no entry.
    const auto given = [&commandLine](std::initializer_list<const char*> options) {
        Files files;
        for (const char* option : options)
            if (const auto file = commandLine.value(option))
                files.emplace_back(option, QString::fromStdString(*file));
        return files;
    };
    // -open has to stay first in this list, because the erase below removes the first entry.
    const Files inputs = given({"-open", "-rtf", "-config", "-serve", "-kinetra-export", "-kinetra-simulate"});
    Files savedOver = inputs;
    // For -open a.json -output a.json the only input is erased, nothing is left to clash and the
    // save over itself is allowed. An RTF file stays in the list, as it is not what gets saved. If
    // -open was not given, nothing is erased.
    if (const auto open = commandLine.value("-open"); open && !JXV::Host::isRtfFile(QString::fromStdString(*open)))
        savedOver.erase(savedOver.begin());
    // Pictures are tested against the full list: painting a PNG over the opened worksheet would
    // destroy it, so the exception for -open does not apply.
    if (auto problem = JXV::Host::outputOverInputProblem(inputs, given({"-screenshot", "-render"})))
        return problem;
    return JXV::Host::outputOverInputProblem(savedOver, given({"-output"}));
}

// What is wrong with the values the host can check before the libraries load.
std::optional<std::string> valueProblem(const JXV::Host::CommandLine& commandLine)
{
    // Returns the first problem found, and runMain turns it into exit code 2 before any library is
    // loaded. Later code leans on these checks, such as runJobs using the -screenshot value
    // untested.
    const auto value = [&commandLine](const char* option) { return commandLine.value(option); };
    // The known names are listed in the message, which is how a user finds out what -show accepts.
    if (const auto widget = value("-show"); widget && !JXV::Host::showableWidgets().contains(QString::fromStdString(*widget)))
        return "Unknown widget '" + *widget + "'; known: " +
               JXV::Host::showableWidgets().join(QStringLiteral(", ")).toStdString();
    if (value("-show") && !value("-screenshot"))
        return std::string("The option -show only works with -screenshot");
    // -render and -show work on the document -open reads.
    for (const char* job : {"-render", "-show"})
        if (const auto file = value("-open"); file && value(job))
            if (auto problem = JXV::Host::worksheetProblem(job, QString::fromStdString(*file)))
                return problem;
    // A folder that does not exist yet is accepted; only an existing path that is something other
    // than a folder is refused.
    if (const auto folder = value("-user-content"); folder && QFileInfo(QString::fromStdString(*folder)).exists() &&
                                                    !QFileInfo(QString::fromStdString(*folder)).isDir())
        return "The option -user-content needs a folder: " + *folder + " is a file";
    // The clients ask only https addresses, or http on this machine.
    for (const auto& [option, example] : {std::pair{"-content-server", "https://content.example.org/API/api.php"},
                                          std::pair{"-printery", "https://print.example.org"}}) {
        const auto address = value(option);
        // An option that was not given is parsed as an empty address; the test below asks for the
        // option first, so that causes no message. Strict mode refuses malformed text instead of
        // repairing it.
        const QUrl url(QString::fromStdString(address.value_or(std::string())), QUrl::StrictMode);
        if (address && (!isWebAddress(url) || (url.scheme() == QLatin1String("http") && !isLoopbackHost(url.host()))))
            return std::string("The option ") + option + " needs an https address (http only on this machine), such as " +
                   example + ", not '" + *address + "'";
    }
    // The host saves worksheets as JSON: a file named for another kind would not be read back as one.
    const auto output = value("-output");
    // -rtf is exempt because there -output receives the converted text. Only the last suffix
    // counts and case does not: out.JSON passes, out.json.txt is refused.
    if (output && !value("-rtf") && QFileInfo(QString::fromStdString(*output)).suffix().toLower() != QLatin1String("json"))
        return "The option -output saves a worksheet as JSON: it needs a .json file, not '" + *output + "'";
    // Comes last, when each value has been found good by itself and only clashes between them
    // remain.
    return outputOverInput(commandLine);
}

// The loopback server, the suffix test, the sensors sample and the RTF conversion need none of the
// libraries' services; nothing for any other command line.
std::optional<int> runJobWithoutLibraries(const JXV::Host::CommandLine& commandLine)
{
    // These jobs return before runHost publishes the network application, changes the service
    // addresses or calls initApplication, so none of that may be relied on in them.
    if (commandLine.has("-serve"))
        return JXV::Host::runServeJob(commandLine, std::cout, std::cerr);
    if (commandLine.has("-tld"))
        return JXV::Host::runTldJob(commandLine, std::cout, std::cerr);
    if (commandLine.has("-kinetra-sensors"))
        return JXV::Host::runKinetraSensorsSample(std::cout, std::cerr);
    if (const auto rtf = commandLine.value("-rtf")) {
        // Optional: without it runRtfJob gets no file name and prints the converted text.
        const auto output = commandLine.value("-output");
        return JXV::Host::runRtfJob(QString::fromStdString(*rtf),
                                    output ? std::optional(QString::fromStdString(*output)) : std::nullopt, std::cout,
                                    std::cerr);
    }
    // An empty result, unlike 0, tells runHost to go on and load the libraries.
    return std::nullopt;
}

// The stand-in talks to no mail-box service of the maker's: its collection request stays on this
// machine unless the environment names a service. Nor the picture service: its address comes from
// the environment. Nor does it ask the maker's content server unless it is told where one is.
void keepServicesOnThisMachine(const JXV::Host::CommandLine& commandLine)
{
    // qputenv changes the environment of this process, which has to happen before initApplication
    // so that the libraries find the values as they load. A value set by the user is left alone.
    if (qEnvironmentVariableIsEmpty("VELMORA_PARCELO_URL"))
        qputenv("VELMORA_PARCELO_URL", "http://127.0.0.1:9");
    if (qEnvironmentVariableIsEmpty("VELMORA_PIXABAY_URL"))
        qputenv("VELMORA_PIXABAY_URL", "http://127.0.0.1:9/api/");
    // The option wins over the environment. Without it, a variable that is set is kept even when
    // its value is empty, unlike the two above, where empty counts as unset.
    if (const auto server = commandLine.value("-content-server"))
        qputenv(JXV::Host::CONTENT_SERVER_ENVIRONMENT, QByteArray::fromStdString(*server));
    else if (!qEnvironmentVariableIsSet(JXV::Host::CONTENT_SERVER_ENVIRONMENT))
        qputenv(JXV::Host::CONTENT_SERVER_ENVIRONMENT, QByteArray());
}

// The jobs once the command line holds together: the ones that need none of the libraries first.
int runHost(JXV::Hostwork::DorvaneApplication& application, const JXV::Host::CommandLine& commandLine)
{
    // The result is wrapped in an optional, so a job that ended with 0 also stops here.
    if (const auto result = runJobWithoutLibraries(commandLine))
        return *result;
    // Lives until the end of this function; the progress reference and a handler below point into
    // it.
    JXV::Host::PublishedNetworkApplication networkApplication;
    keepServicesOnThisMachine(commandLine);

    QStringList libraries = defaultLibraries();
    // Empty parts are dropped, so Content,,Trovia, gives two names. A list named by the user is
    // taken as it stands: Parcelo is left out only of the default list.
    if (const auto value = commandLine.value("-libraries"))
        libraries = QString::fromStdString(*value).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The mail-box link asks its service as it registers, which starts the network access with its
    // bearer plugins and D-Bus; reading or saving a worksheet never shows the link.
    else if (JXV::Host::isDocumentJob(commandLine))
        libraries.removeAll(QStringLiteral("Parcelo"));

    std::optional<QString> ownPictures;
    if (const auto folder = commandLine.value("-migrate-user-content")) {
        // Checked before any library is loaded, so a wrong folder ends the run without start-up
        // work and with nothing to clean up.
        if (const auto problem = JXV::Host::migrationFolderProblem(QString::fromStdString(*folder))) {
            JXV::MessageLine(std::cerr) << *problem;
            return 2;
        }
        // Made absolute against the current folder, so the named path does not depend on where it
        // is used later: with /home/u as current folder, old becomes /home/u/old.
        ownPictures = QDir(QString::fromStdString(*folder)).absolutePath();
    }
    // This handler and the one for the user content below capture local variables by reference, so
    // they are good only while this function runs; initApplication is called further down for that
    // reason. The paths are connected before the user content, which needs them named.
    application.connectPostInitLibraryHandler(
        [&application, &ownPictures] { initPaths(*application.objectRegistry(), ownPictures); });
    // Start-up progress for the splash screen: nothing, libraries loaded, services requested.
    JXV::Host::NetworkApplication& progress = networkApplication.application();
    progress.reportStartupProgress(0.0);
    application.connectPostInitLibraryHandler([&progress] { progress.reportStartupProgress(0.5); });
    // Once the paths are named: the user content folder and group files, the content sources, then
    // the services that need the application object.
    std::optional<QString> userContentFolder;
    if (const auto folder = commandLine.value("-user-content"))
        userContentFolder = QString::fromStdString(*folder);
    // Filled by the handler below during initApplication and read by runJobs afterwards; until
    // then it holds its default state.
    JXV::Host::UserContentStart userContent;
    application.connectPostInitLibraryHandler([&application, &userContentFolder, &userContent] {
        const auto registry = application.objectRegistry();
        // Without -user-content the folder is empty, but the call is made all the same, and its
        // result is what the -user-content job reports on.
        userContent = JXV::Host::prepareUserContent(*registry, userContentFolder, std::cerr);
        JXV::Host::registerContentSources(*registry, std::cerr);
        application.libraryHandler()->requestAfterApplication();
    });
    JXV::Host::addHostViewCreators();

    // Has to precede initApplication, because the libraries read the dictionaries while they load.
    // A missing file is only a warning, and the run goes on without word lists.
    if (!QResource::registerResource(dictionariesFile()))
        JXV::MessageLine(std::cerr) << "No word dictionaries: " << dictionariesFile().toStdString()
            << " could not be registered";
    int result = 0;
    try {
        // The inner block covers loading alone, so that a failure there can be told apart from one
        // in a job. With -libraries it becomes BadInput and ends with 2, as the named list is the
        // user's input; without it the exception is passed on unchanged and ends with 1.
        try {
            application.initApplication(libraries);
        } catch (const JXV::BaseException& e) {
            // Libraries the user named that are not there, or that cannot serve without the others.
            if (commandLine.has("-libraries"))
                throw JXV::Host::BadInput(std::string("The option -libraries names libraries that cannot be loaded: ") +
                                          JXV::Host::readFailureCause(e));
            throw;
        }
        progress.reportStartupProgress(1.0);
        // Done only after loading has succeeded and before the first job uses the registry.
        JXV::Host::connectObjectFactory(*application.objectRegistry());
        result = runJobs(application, commandLine, userContent);
    } catch (const JXV::Host::BadInput& e) {
        // Stands before the wider handlers, so that bad input keeps its exit code 2 and gets no
        // "Failed:" in front.
        JXV::MessageLine(std::cerr) << e.what();
        result = 2;
    } catch (const JXV::BaseException& e) {
        JXV::MessageLine(std::cerr) << "Failed: " << e.what();
        result = 1;
    } catch (const std::exception& e) {
        JXV::MessageLine(std::cerr) << "Failed: " << e.what();
        result = 1;
    }
    // Reached after success and after each of the caught failures alike. The dictionaries are
    // unregistered only afterwards, so they stay available while the libraries shut down.
    application.finalCleanup();
    QResource::unregisterResource(dictionariesFile());
    return result;
}

// -open of a worksheet, with or without -output, and no other job.
bool onlyReadsOrSavesAWorksheet(const JXV::Host::CommandLine& commandLine)
{
    // A true answer commits the run to a QCoreApplication, under which no widget can be created,
    // so a job that shows or paints something must not get through here. Without -open the answer
    // is false, even for the sample worksheet job.
    const auto file = commandLine.value("-open");
    return file && JXV::Host::isDocumentJob(commandLine) && JXV::Host::namesAWorksheet(QString::fromStdString(*file));
}

} // namespace

// Holds everything with a lifetime inside the run, so that its objects are gone, and their last
// output written, before main asks about standard output.
static int runMain(int argc, char** argv)
{
    // The one reading of the command line: the checks and the jobs take their values from it.
    auto parsed = JXV::Host::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                              JXV::Host::hostExerciseKinds());
    // The parser returns either a message or a command line; the message case has to leave here,
    // because std::get below would throw on it.
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        JXV::MessageLine(std::cerr) << *problem << " (-help lists the options)";
        return 2;
    }
    const JXV::Host::CommandLine commandLine = std::move(std::get<JXV::Host::CommandLine>(parsed));
    // Works on std::cout for as long as it lives, so it is created before the first result is
    // printed and ends with this function.
    const JXV::Host::WholeLineOutput wholeLines(std::cout);
    if (commandLine.has("-verbose"))
        JXV::setCommandLineVerbose(true);
    // The base UI shows widgets: a QApplication, offscreen unless a platform is set, with high-DPI
    // scaling; -scale sets the scale factor before it exists.
    if (const auto scale = commandLine.value("-scale")) {
        // Empty for text that is no number or lies outside 1 to 4. The number is written out again
        // from the parsed value, so Qt never sees the user's spelling.
        const auto factor = JXV::Host::scaleFactorOf(*scale);
        if (!factor) {
            JXV::MessageLine(std::cerr) << "The option -scale needs a factor from 1 to 4, not '" << *scale << "'";
            return 2;
        }
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*factor));
    }
    // Declared before the Qt application and therefore destroyed after it: the folder is still
    // there while Qt shuts down.
    const RuntimeFolder runtimeFolder;
    // Installed ahead of the Qt application, so that messages from its construction are filtered
    // as well.
    g_qtMessages = qInstallMessageHandler(filterQtMessages);
    // The platform is chosen when QApplication is constructed, so this and the attributes below
    // have no use after that point.
    JXV::useOffscreenPlatformUnlessSet();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt reads none of the host's arguments (it would take "-reverse" or "-style" out of a value).
    int qtArgumentCount = 1;
    // Reading or saving a worksheet shows and paints nothing: the plain application object starts no
    // window system and no font database (the offscreen one reads the whole font configuration as it
    // ends).
    std::unique_ptr<QCoreApplication> qtApplication;
    // The argument count is passed by reference and Qt keeps using it, so the variable has to
    // outlive the application object; it is declared above it for that.
    if (onlyReadsOrSavesAWorksheet(commandLine))
        qtApplication = std::make_unique<QCoreApplication>(qtArgumentCount, argv);
    else
        qtApplication = std::make_unique<QApplication>(qtArgumentCount, argv);
    // Created after the Qt application and so destroyed before it.
    JXV::Hostwork::DorvaneApplication application(argc, argv, "Velmora Host", "Velmora", "Velmora");
    // Answered before the values are checked, so a wrong value beside -help does not hide the
    // usage text. A command line that failed to parse has already returned.
    if (commandLine.has("-help")) {
        std::cout << usage;
        return 0;
    }
    if (const auto problem = valueProblem(commandLine)) {
        JXV::MessageLine(std::cerr) << *problem;
        return 2;
    }
    // Set before runHost, so that warnings given while the libraries load already go through this
    // sink.
    JXV::Logger::setSink(JXV::printCommandLineLog);
    try {
        return runHost(application, commandLine);
    } catch (const JXV::Host::BadInput& e) {
        // runHost handles exceptions itself only from initApplication on. Bad input thrown
        // earlier, such as by a job that needs no libraries, is caught here and gets the same exit
        // code 2.
        JXV::MessageLine(std::cerr) << e.what();
        return 2;
    }
}

// Standard output is where the results go: a failed write there fails the run.
int main(int argc, char** argv)
{
    // Comes first, before anything can open a file or print.
    JXV::guardStandardStreams();
    const int result = runMain(argc, argv);
    // Asked after runMain has returned, when its output objects have written what they held. A
    // lost write turns 0 into 1, while a run that had already failed keeps its own code, so 2
    // stays 2.
    if (const QString problem = JXV::standardOutputProblem(); !problem.isEmpty()) {
        JXV::MessageLine(std::cerr) << "Cannot write the results to standard output: " << problem.toStdString();
        return result == 0 ? 1 : result;
    }
    return result;
}
