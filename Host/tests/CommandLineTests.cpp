/*
 * Tests the host's command line at two levels. The first tests call the reading functions
 * directly, with a made-up exercise kind, and compare the exact problem texts and values. The
 * later ones start the host as a process and judge its exit status, its two output streams and the
 * files it leaves in temporary folders; there 0 means done, 1 that the work failed and 2 that the
 * input was bad. Several of them save a sample document with -output first and feed it to further
 * runs, so the order of runs within a test matters. The last test checks the stream wrapper that
 * completes a cut line.
 */
#include "HostProcess.h"

#include <Host/CommandLine.h>
#include <Host/ExerciseJob.h>
#include <Host/WholeLineOutput.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

using namespace JXV;

using Host::test::HostRun;
using Host::test::runHost;

namespace {

// A registry with the single made-up kind Ray, so the expected messages do not change when the
// host's real exercises do. The text "it takes -seed, -config or -boxes" is built from it.
Host::ExerciseKinds kindsWithAnOption()
{
    Host::ExerciseKinds kinds;
    Host::ExerciseKind kind;
    kind.name = "Ray";
    // Only -boxes is declared here. The tables below show that Ray takes -seed and -config as
    // well, so those two do not come from a kind's own options.
    kind.options = {{"-boxes", "numberOfBoxes"}};
    kinds.add(kind);
    return kinds;
}

// The file's bytes; empty for a file that cannot be read.
QByteArray fileBytes(const QString& fileName)
{
    // The file is closed when the function returns, so no handle stays open on a file that a later
    // host run writes again.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the host says of the arguments before it starts: empty when they are read and hold together.
std::optional<std::string> problemOf(const std::vector<std::string>& args, const Host::ExerciseKinds& kinds)
{
    // The result holds either the command line or the problem as a string. get_if gives a null
    // pointer for the first, so a good command line falls through to the return below.
    const auto parsed = Host::parseCommandLine(args, kinds);
    if (const auto* problem = std::get_if<std::string>(&parsed))
        return *problem;
    // No value is not the same as an empty text: a row that expects acceptance would still fail if
    // a problem came back with no words in it.
    return std::nullopt;
}

// Counts matches that do not overlap: the search goes on behind the last match, so "aa" is found
// once in "aaa". The part must not be empty, since the search would then find the same place again
// without end.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// The rows fix the wording and the rules behind it. A known option is not taken as a value
// ("-output -services" lacks one), but a negative number is ("-seed -5"). -open goes with -output
// or with -render, while those two together clash, and the message names -output first although
// the row gives -render first.
TEST(HostCommandLine, NamesWhatItDoesNotKnow)
{
    const struct
    {
        std::vector<std::string> args;
        // No value: the arguments are accepted, both one by one and together.
        std::optional<std::string> problem;
    } cases[] = {
        {{}, std::nullopt},
        {{"-services"}, std::nullopt},
        {{"-libraries", "Core,Tessel", "-output", "x.json"}, std::nullopt},
        {{"-exercise"}, std::nullopt},
        {{"-exercise", "Ray", "-seed", "-5", "-boxes", "4", "-config", "c.json"}, std::nullopt},
        {{"-exercise", "-seed", "3"}, "The option -seed needs an exercise kind: -exercise KIND (-exercise alone lists them)"},
        {{"-output", "-services"}, "The option -output needs a value"},
        {{"-output", "a.json", "-services"}, "The options -output and -services are jobs of their own: give one of them"},
        {{"-open", "a.json", "-render", "b.png", "-output", "c.json"},
         "The options -output and -render are jobs of their own: give one of them"},
        {{"-user-content", "mine", "-services", "-verbose"}, std::nullopt},
        {{"-exercise", "Ray", "-count", "3"}, "-exercise Ray does not take -count; it takes -seed, -config or -boxes"},
        {{"-boxes", "3"}, "The option -boxes only works with -exercise Ray"},
        {{"-screen", "800x600"}, "The option -screen only works with -show"},
        {{"-bogus"}, "Unknown option '-bogus'"},
        {{"-open"}, "The option -open needs a value"},
        {{"-open", "a.json", "-output", "b.json"}, std::nullopt},
        {{"-open", "a.json", "-render", "b.png"}, std::nullopt},
        {{"-render"}, "The option -render needs a value"},
        {{"-open", "a.json", "-output"}, "The option -output needs a value"},
        {{"-output", "a.json", "stray"}, "Unexpected argument 'stray'"},
        {{"-help", "--help"}, "Unknown option '--help'"},
        {{"-table-previews", "previews"}, std::nullopt},
        {{"-table-previews"}, "The option -table-previews needs a value"},
        {{"-serve", "f.bin", "-origin", "https://a.test", "-ports", "60100-60120"}, std::nullopt},
        {{"-serve", "f.bin", "-origin"}, "The option -origin needs a value"},
        {{"-tld", "example.com"}, std::nullopt},
        {{"-tld"}, "The option -tld needs a value"},
        {{"-printery", "https://print.example.org"}, std::nullopt},
        {{"-printery"}, "The option -printery needs a value"},
        {{"-marketplace", "1002"}, std::nullopt},
        {{"-marketplace"}, "The option -marketplace needs a value"},
        {{"-kinetra-sensors"}, std::nullopt},
        {{"-kinetra-sensors", "0:1"}, "Unexpected argument '0:1'"},
        {{"-migrate-user-content", "old pictures"}, std::nullopt},
        {{"-migrate-user-content"}, "The option -migrate-user-content needs a value"},
        // Each option once: the value the checks judge is the one the job reads.
        {{"-exercise", "Ray", "-boxes", "3", "-boxes", "4"}, "The option -boxes is given twice"},
        {{"-exercise", "-exercise", "Ray"}, "The option -exercise is given twice"},
        {{"-verbose", "-services", "-verbose"}, "The option -verbose is given twice"},
        {{"-exercise", "Ray", "-config"}, "The option -config needs a value"},
        {{"-open", "a.json", "-rtf", "b.rtf"}, "The options -open and -rtf are jobs of their own: give one of them"},
    };
    const Host::ExerciseKinds kinds = kindsWithAnOption();
    for (const auto& c : cases) {
        // The rows share one assertion, so the trace is what tells which arguments failed.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(problemOf(c.args, kinds), c.problem);
    }
}

TEST(HostCommandLine, ReadsEachOptionWithItsValue)
{
    // The checking function is used here, so the arguments must also fit together: -boxes and
    // -seed are let through because -exercise Ray stands beside them.
    const auto parsed =
        Host::parseCommandLine({"-exercise", "Ray", "-boxes", "-3", "-seed", "7", "-verbose"}, kindsWithAnOption());
    // Ends the test before std::get below would throw on a variant that holds a problem. The
    // message is evaluated only when the assertion fails, so its own std::get does not throw in a
    // good run.
    ASSERT_TRUE(std::holds_alternative<Host::CommandLine>(parsed)) << std::get<std::string>(parsed);
    const auto& commandLine = std::get<Host::CommandLine>(parsed);
    // A negative number is a value; a flag has none.
    EXPECT_EQ(commandLine.value("-boxes"), "-3");
    EXPECT_EQ(commandLine.value("-exercise"), "Ray");
    // For a flag only has() tells that it was given, because value() has nothing to return for it.
    EXPECT_TRUE(commandLine.has("-verbose"));
    EXPECT_EQ(commandLine.value("-verbose"), std::nullopt);
    EXPECT_FALSE(commandLine.has("-config"));

    // -exercise without a kind is given, without a value.
    const auto alone = Host::readCommandLine({"-exercise", "-seed", "3"}, kindsWithAnOption());
    // readCommandLine lets through what parseCommandLine refuses: the same three arguments get
    // "The option -seed needs an exercise kind" in the table above. That makes the state "given,
    // but without a value" visible here.
    ASSERT_TRUE(std::holds_alternative<Host::CommandLine>(alone));
    EXPECT_TRUE(std::get<Host::CommandLine>(alone).has("-exercise"));
    EXPECT_EQ(std::get<Host::CommandLine>(alone).value("-exercise"), std::nullopt);
}

// The runs that only read or save a worksheet, which the host starts without the mail-box link.
TEST(HostCommandLine, TellsTheDocumentJobsFromTheOthers)
{
    // Neither -open nor -output decides alone: -open with -render or -show is no document job, and
    // neither is -rtf with -output. No arguments at all count as one, and -verbose changes
    // nothing.
    const struct
    {
        std::vector<std::string> args;
        bool documentJob;
    } cases[] = {
        {{}, true},
        {{"-verbose"}, true},
        {{"-output", "a.json"}, true},
        {{"-open", "a.json"}, true},
        {{"-open", "a.json", "-output", "b.json"}, true},
        {{"-open", "a.json", "-render", "a.png"}, false},
        {{"-open", "a.json", "-show", "toolbar", "-screenshot", "a.png"}, false},
        {{"-services"}, false},
        {{"-user-content", "folder"}, false},
        {{"-rtf", "a.rtf", "-output", "a.html"}, false},
        {{"-exercise"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Read without the checks between options, so a row judges isDocumentJob and not whether
        // the options may stand together.
        const auto parsed = Host::readCommandLine(c.args, kindsWithAnOption());
        ASSERT_TRUE(std::holds_alternative<Host::CommandLine>(parsed));
        EXPECT_EQ(Host::isDocumentJob(std::get<Host::CommandLine>(parsed)), c.documentJob);
    }
}

TEST(HostProgram, AnUnknownOptionPrintsOneLineAndExitsWithTwo)
{
    // The program adds the hint in brackets to the problem text that the table above expects from
    // the parser. Standard output must stay empty, so a script reading it gets nothing from a
    // refused call.
    const HostRun run = runHost({"-bogus"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Unknown option '-bogus' (-help lists the options)\n");
    EXPECT_EQ(run.out, "");
}

TEST(HostProgram, TheSensorSampleNumbersItsSensorsAndReportsWhatFired)
{
    // The number in a fired event is the sensor's number from the first three lines. The click at
    // (125, 125) lies in both items, yet only clicked_1 is reported, the sensor of item 0:1;
    // sensor 0 on item 0:0 stays quiet. The drag gives dragged_2 twice, once marked as started and
    // once on release. The whole output is compared, so an additional event fails the test.
    const HostRun run = runHost({"-kinetra-sensors"});
    EXPECT_EQ(run.status, 0) << run.err;
    // B lies above A where both are clicked; the drag starts on B only.
    EXPECT_EQ(run.out, "clickSensor on item 0:0: sensor 0\n"
                       "clickSensor on item 0:1: sensor 1\n"
                       "dragSensor on item 0:1: sensor 2\n"
                       "step 0: no input -> nothing\n"
                       "step 1: click at (125, 125), inside A and B -> clicked_1\n"
                       "step 2: drag from (180, 180), inside B only -> dragged_2 (started)\n"
                       "step 3: drag on by (20, 10) and release -> dragged_2\n");
}

TEST(HostProgram, ServicesOnlyLists)
{
    const HostRun run = runHost({"-services"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each identifier is searched for by itself, so neither the order of the list nor further
    // services in it matter.
    EXPECT_NE(run.out.find("INTERNAL_LINK_MANAGER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TABLE_TEXT_SIZE_CALCULATOR"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("FONT_MANAGER_PROVIDER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("VIEW_FONT_METRICS_PROVIDER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("UI_SHARED_PIXMAP_PROVIDER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("START_WIDGET_QUEUE"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("LEGACY_CONTENT_SERIALIZER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TIMER_FACTORY_ID"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ASYNC_REQUEST_FACTORY"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("NETWORK_CLIENT_FACTORY_ID"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("GENERIC_VIEW_NODE_FACTORY"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("GENERIC_VIEW_NODE_COMPONENT_FACTORY"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TABLE_FORMAT_MANAGER"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("HTTP_ACCESS_ID"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ASSET_PACKAGE_FACTORY_ID"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("QV_STORY_CONTENT_FACTORY_ID"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("QV_CONTENT_POSTPROCESSOR_ID"), std::string::npos) << run.out;
    // Asking for the list must not run the job that saves the sample document as well.
    EXPECT_EQ(run.out.find("Saved the sample document"), std::string::npos) << run.out;
}

TEST(HostProgram, ServicesListTheCompanionPreviewAndItsHostServices)
{
    const HostRun run = runHost({"-services"});
    // Stops at a failed start, which would otherwise show up as one failure for each identifier in
    // the loop.
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* id : {"ZAPT_TABLET_EXPORTER", "ZAPT_BOARDWORK_EXPORTER", "WEB_BROWSER_WRAPPER",
                           "PRIMARY_INSTANCE_CHECKER_ID", "AUTH_DATA_PROVIDER_ID", "ZAPT_PREVIEW_EXPORT_CONTROLLER",
                           "ZAPT_PREVIEW_MANAGER", "PARCELO_COLLECTION_PROVIDER_ID"})
        EXPECT_NE(run.out.find(id), std::string::npos) << id << "\n" << run.out;
}

TEST(HostProgram, ServicesListTheGenericGeneratorFactory)
{
    const HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("GENERIC_EXERCISE_GENERATOR_FACTORY"), std::string::npos) << run.out;
}

TEST(HostProgram, ServicesListTheContentLayerServices)
{
    const HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The identifier goes into the failure message, because the loop has a single assertion for
    // all of them.
    for (const char* id : {"CONTENT_GROUP_FACTORY", "CONTENT_GROUP_SOURCE_SERIALIZER", "USER_GROUP_SOURCE",
                           "SYSTEM_GROUPS_SOURCE", "GENERIC_CONTENT_SEARCH_FACTORY", "WORKSHEET_CONTENT_SEARCH_FACTORY",
                           "SPACE_ID", "LOCKER_FACTORY_ID"})
        EXPECT_NE(run.out.find(id), std::string::npos) << id << "\n" << run.out;
}

TEST(HostProgram, TablePreviewsAreWrittenAtFullSizeAndAHundredPixelsHigh)
{
    QTemporaryDir folder;
    const QString previews = folder.filePath("previews");
    const HostRun run = runHost({"-table-previews", previews});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* id : {"Default", "Empty", "Standard 01", "Chess", "Cassettes"}) {
        SCOPED_TRACE(id);
        // A missing or unreadable picture loads as a null image of size 0 x 0, so the size checks
        // below also prove that both files were written. The small picture is checked by its
        // height only.
        const QImage full(previews + "/" + id + ".png");
        const QImage small(previews + "/" + id + "-100.png");
        EXPECT_EQ(full.size(), QSize(2400, 1800));
        EXPECT_EQ(small.height(), 100);
        // The slash in front and the " (" behind tie the match to a complete file name: a longer
        // name that merely ends in "Empty-100.png" would not do.
        EXPECT_NE(run.out.find(std::string("/") + id + "-100.png ("), std::string::npos) << run.out;
    }
    // Single pixels show that the table's own look was painted and not just an empty picture of
    // the right size. The first is taken from a full-size file near the corner, the second from a
    // small one at half its height.
    EXPECT_EQ(QImage(previews + "/Chess.png").pixelColor(10, 10), QColor(60, 60, 60));
    EXPECT_EQ(QImage(previews + "/Cassettes-100.png").pixelColor(60, 50), QColor(185, 185, 230));

    // A folder that cannot be made: the job fails naming it.
    QFile blocker(folder.filePath("file"));
    // A plain file where the parent folder should be stops the job for every user, also for root,
    // whom missing write permission would not hold back.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const HostRun failed = runHost({"-table-previews", folder.filePath("file/previews")});
    // 1 and not 2: the arguments were good, the work itself failed.
    EXPECT_EQ(failed.status, 1);
    // Only the text from ": cannot make" on is compared, but up to the very end, so nothing may
    // follow this line on standard error.
    EXPECT_EQ(failed.err.substr(failed.err.find(": cannot make")),
              ": cannot make the folder '" + folder.filePath("file/previews").toStdString() + "': Not a directory\n")
        << failed.err;
}

TEST(HostProgram, AnErrorIsPrintedOnce)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.json");
    const HostRun run = runHost({"-open", missing});
    EXPECT_EQ(run.status, 2);
    // Both streams are joined, so the name counts wherever it is printed. Exactly one match rules
    // out silence as well as a second report of the same error.
    EXPECT_EQ(occurrences(run.out + run.err, missing.toStdString()), 1u) << run.out << run.err;
}

TEST(HostProgram, TheMainJobShowsTheWholeRoad)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("sample.json");
    const HostRun run = runHost({"-output", output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The document read back equals the saved one."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Document \"Sample worksheet\" with 3 pages and 90 items, 6 of them links"),
              std::string::npos)
        << run.out;

    // A new process opens the file, so the description comes from what was saved to disk and not
    // from objects the first run still held in memory.
    const HostRun described = runHost({"-open", output});
    EXPECT_EQ(described.status, 0) << described.err;
    EXPECT_NE(described.out.find("Document \"Sample worksheet\""), std::string::npos) << described.out;
    EXPECT_NE(described.out.find("Table with 4 rows, 3 columns and 9 cells."), std::string::npos) << described.out;
    EXPECT_NE(described.out.find("16 shapes of 16 kinds."), std::string::npos) << described.out;
    EXPECT_NE(described.out.find("Graphics placeholder holding a picture, locked."), std::string::npos) << described.out;
    EXPECT_NE(described.out.find("Table cells holding a picture: 1."), std::string::npos) << described.out;
    // The document's contents lie beside it, in the same temporary folder: a folder for them and a
    // file that describes them.
    EXPECT_TRUE(QFileInfo(folder.filePath("FALLBACK_CONTENT")).isDir());
    EXPECT_TRUE(QFileInfo(folder.filePath("FallbackContentSource.json")).isFile());
}

// Reading or saving a worksheet starts no font database; the jobs that paint do. Fontconfig, as it
// starts, names the configuration file it cannot find on the error stream.
TEST(HostProgram, OnlyTheJobsThatPaintStartTheFontDatabase)
{
    QTemporaryDir folder;
    const QString worksheet = folder.filePath("sample.json");
    // Made without the font setting used below, so the preparation does not depend on it.
    ASSERT_EQ(runHost({"-output", worksheet}).status, 0);
    const struct
    {
        QStringList args;
        // Whether Fontconfig is expected to complain. The -help row expects it too, although that
        // run gets no picture to paint.
        bool startsFonts;
    } cases[] = {
        {{"-open", worksheet}, false},
        {{"-open", worksheet, "-output", folder.filePath("again.json")}, false},
        {{"-open", worksheet, "-render", folder.filePath("page.png")}, true},
        {{"-help"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // A new home for each row, so nothing one run leaves there can change what the next one
        // does.
        QTemporaryDir home;
        // no-fonts.conf is never made. Fontconfig therefore complains as soon as it starts, and
        // that complaint is the sign the test looks for.
        const HostRun run =
            Host::test::runHostIn(home.path(), c.args, {{"FONTCONFIG_FILE", folder.filePath("no-fonts.conf")}});
        EXPECT_EQ(run.err.find("Fontconfig") != std::string::npos, c.startsFonts) << run.err;
        // Success is asked only of the runs that do without fonts. How a painting run ends with a
        // broken font configuration is left open here.
        if (!c.startsFonts) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("Document \"Sample worksheet\""), std::string::npos) << run.out;
        }
    }
}

// A package archive is listed as the libraries see it, its folders made from its entries' names.
TEST(HostProgram, OpeningAPackageArchiveListsItsEntries)
{
    QTemporaryDir folder;
    // QFile makes no folders, so the deeper one has to be there before the files are opened.
    QDir().mkpath(folder.filePath("src/gallery"));
    for (const auto& [name, bytes] : {std::pair{"src/package.json", QByteArray("{}")},
                                      std::pair{"src/gallery/cat.png", QByteArray(10, 'c')}}) {
        // Closed, and so written out, at the end of each pass, before zip reads it. The sizes
        // return in the listing: 2 bytes for "{}" and 10 for the picture.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QProcess zip;
    // zip runs inside src, so the entry names begin at package.json and gallery/ without a leading
    // src/.
    zip.setWorkingDirectory(folder.filePath("src"));
    // -D keeps folders out of the archive. The line "gallery/" in the listing must therefore come
    // from the name gallery/cat.png, which makes 3 entries out of 2 stored files.
    zip.start("zip", {"-q", "-r", "-D", "../animals.jxap", "."});
    ASSERT_TRUE(zip.waitForFinished(-1));
    ASSERT_EQ(zip.exitCode(), 0);

    const QString archive = folder.filePath("animals.jxap");
    const HostRun run = runHost({"-open", archive});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string listing = "Archive " + archive.toStdString()
                                + ": 3 entries\n  gallery/\n  gallery/cat.png (10 bytes)\n  package.json (2 bytes)\n";
    // Only the beginning is compared exactly, since the description of the package follows it.
    EXPECT_EQ(run.out.substr(0, listing.size()), listing);
    // Then the package itself: every optional key absent, no filters, no contents.
    EXPECT_NE(run.out.find("Package \"\" #0, version 0\nMetadata:\n  FileSize: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Filters: 0\nContents: 0\n"), std::string::npos) << run.out;
    // The archive is listed, not unpacked beside itself: the only package.json on disk is the one
    // under src.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("package.json")));

    // Gives the name src/package.jxap, which nothing has created, in a folder that does exist.
    const QString missing = folder.filePath("src/package.json").replace(".json", ".jxap");
    const HostRun broken = runHost({"-open", missing});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err, "Cannot read " + missing.toStdString() + ": no such file\n");
}

// A package of the host's test data: its metadata keys in order, its filters and its contents.
TEST(HostProgram, OpeningAPackagePrintsItsMetadataFiltersAndContents)
{
    QTemporaryDir folder;
    QProcess zip;
    // zip runs in the test data folder so that entry names start there, but it writes the archive
    // to the temporary folder and leaves the data as it was.
    zip.setWorkingDirectory(QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/packages/animals");
    zip.start("zip", {"-q", "-r", folder.filePath("animals.jxap"), "."});
    ASSERT_TRUE(zip.waitForFinished(-1));
    ASSERT_EQ(zip.exitCode(), 0);
    // The libraries' warnings, asked for.
    const HostRun run = runHost({"-verbose", "-open", folder.filePath("animals.jxap")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The size is taken from the archive just made, because the result of packing depends on the
    // zip tool; the other values come from the test data and are fixed.
    const std::string expected = "Package \"Farm animals\" #1024, version 3\n"
                                 "Metadata:\n"
                                 "  Author: Velmora\n"
                                 "  FileSize: " + std::to_string(QFileInfo(folder.filePath("animals.jxap")).size()) + "\n"
                                 "  LegacyContent: false\n"
                                 "  Long description: \n"
                                 "  Publisher URL: https://example.invalid\n"
                                 "  Publisher mail: info@example.invalid\n"
                                 "  Publisher name: Velmora\n"
                                 "  Short description: Pictures and words\n"
                                 "  Short title: Farm animals\n"
                                 "  Title: Animals of the farm\n"
                                 "  Unique ID: 1024\n"
                                 "  Update date: 2024-03-01\n"
                                 "  Version: 3\n"
                                 "Filters: 2\n"
                                 "  Age: 6, 7\n"
                                 "  Subject: Science\n"
                                 "Contents: 2\n"
                                 "  Cat (IMAGE_CONTENT_TYPE)\n"
                                 "  Words (TEXT_CONTENT_TYPE)\n";
    const auto start = run.out.find("Package ");
    // substr would throw for a start that was not found, so the test ends here instead. From that
    // point on the text must match to its end, and an additional metadata line would fail it.
    ASSERT_NE(start, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(start), expected);
    // The inventory's name that leaves the package is reported, never read.
    EXPECT_NE(run.err.find("None of the given paths exist:"), std::string::npos) << run.err;
}

// Description files and story collections nested deep enough to overflow a tree parser's stack: the
// host says so in one line naming the file and the limit (exit 2). A package's category file only loses
// its categories, so the package is still listed (exit 0) beside that one line (a warning, with -verbose).
TEST(HostProgram, DeeplyNestedXmlIsRefusedInOneLine)
{
    const auto nested = [](const QByteArray& open, const QByteArray& close) {
        return open + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000) + close;
    };
    // Makes the parent folders first, as the package files lie several levels deep, and counts a
    // file as written only when all its bytes were taken.
    const auto write = [](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QTemporaryDir folder;
    // Packs the named folder's contents, not the folder itself, so that asset.xml and package.json
    // lie at the top of their archives.
    const auto zipped = [&folder](const QString& source, const QString& archive) {
        QProcess zip;
        zip.setWorkingDirectory(folder.filePath(source));
        zip.start("zip", {"-q", "-r", folder.filePath(archive), "."});
        return zip.waitForFinished(-1) && zip.exitCode() == 0;
    };
    const QByteArray category = nested("<category name_en=\"Farm\">", "</category>");
    ASSERT_TRUE(write(folder.filePath("asset/asset.xml"), nested("<assetPackage>", "</assetPackage>")));
    ASSERT_TRUE(zipped("asset", "asset.jxap"));
    // Description and picture are copies from the test data: this package has to open, so that
    // only the nested category file draws a complaint.
    ASSERT_TRUE(write(folder.filePath("category/package.json"),
                      fileBytes(QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/packages/animals/package.json")));
    ASSERT_TRUE(write(folder.filePath("category/resources/pics/category_v2.xml"), category));
    ASSERT_TRUE(write(folder.filePath("category/resources/pics/cat.png"),
                      fileBytes(QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/packages/animals/pics/cat.png")));
    ASSERT_TRUE(zipped("category", "category.jxap"));
    ASSERT_TRUE(write(folder.filePath("stories.xml"), nested("<stories><story title=\"S\">", "</story></stories>")));

    // The end that all three messages share. In front of it a file inside an archive is named as
    // if the archive were a folder, for example asset.jxap/asset.xml.
    const std::string tooDeep = ": the XML nests its elements deeper than 256 levels (line 1)\n";
    const struct
    {
        QString file;
        int status;
        std::string line;
    } cases[] = {
        {folder.filePath("asset.jxap"), 2,
         "Not an asset package: " + folder.filePath("asset.jxap").toStdString() + ": Refused the asset XML file " +
             folder.filePath("asset.jxap/asset.xml").toStdString() + tooDeep},
        {folder.filePath("stories.xml"), 2,
         "No content in " + folder.filePath("stories.xml").toStdString() + ": Refused the story collection " +
             folder.filePath("stories.xml").toStdString() + tooDeep},
        {folder.filePath("category.jxap"), 0,
         "Refused the category file " + folder.filePath("category.jxap/resources/pics/category_v2.xml").toStdString() +
             tooDeep},
    };
    for (const auto& [file, status, line] : cases) {
        SCOPED_TRACE(file.toStdString());
        // The category file's warning is one of the libraries': asked for.
        const HostRun run = runHost({"-verbose", "-open", file});
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_EQ(occurrences(run.err, "\n"), 1u) << run.err;
        // Tests that the output ends with the expected line, so a prefix in front of it is
        // allowed. The length is checked first: the unsigned difference would otherwise wrap to a
        // huge position and compare would throw.
        EXPECT_TRUE(run.err.size() >= line.size() && run.err.compare(run.err.size() - line.size(), line.size(), line) == 0)
            << run.err;
    }
}

// A story collection that gives no content: the one line names the file and why.
TEST(HostProgram, ARefusedStoryCollectionSaysWhyInOneLine)
{
    QTemporaryDir folder;
    const struct
    {
        const char* name;
        QByteArray bytes;
        // The start of the reason that has to follow the file name. "@" marks where the file's
        // path is repeated; the last row does not repeat it.
        std::string cause;
    } cases[] = {
        {"unclosed.xml", "<stories>\n<story>x</stories>", "Refused the story collection @: the XML does not parse: "},
        {"doctype.xml", "<!DOCTYPE stories><stories><story>x</story></stories>",
         "Refused the story collection @: it declares a document type or entities"},
        {"empty.xml", "<stories/>", "Refused the story collection @: it holds no stories"},
        {"other.xml", "<notes><note>x</note></notes>",
         "it is not a story collection (its first element is not <stories>)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString file = folder.filePath(QLatin1String(row.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(row.bytes) == row.bytes.size());
        // Closing writes the buffered bytes out. The QFile object lives on to the end of the pass,
        // so without this the host could read an empty file.
        out.close();
        std::string cause = row.cause;
        // Puts the real path, known only now, in the place of "@". A cause without the mark stays
        // as it is.
        if (const auto at = cause.find('@'); at != std::string::npos)
            cause.replace(at, 1, file.toStdString());
        const HostRun run = runHost({"-open", file});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(occurrences(run.err, "\n"), 1u) << run.err;
        // rfind with position 0 matches only at the very start, so this asks whether the line
        // begins with the text. The end stays open, as after "the XML does not parse: " the
        // parser's own words follow.
        EXPECT_EQ(run.err.rfind("No content in " + file.toStdString() + ": " + cause, 0), 0u) << run.err;
    }
}

// Content descriptions beside a document come from outside: bad ones are skipped with a warning.
TEST(HostProgram, OpeningSkipsBadContentDescriptions)
{
    QTemporaryDir folder;
    const QString sample = folder.filePath("sample.json");
    // Saved first, so that the bad descriptions written next replace those beside a valid
    // document.
    ASSERT_EQ(runHost({"-output", sample}).status, 0);
    QFile descriptions(folder.filePath("FallbackContentSource.json"));
    ASSERT_TRUE(descriptions.open(QIODevice::WriteOnly));
    // Two faults for the two warnings below: 5 is not an object, and the checksum "../x" would
    // lead out of the folder, so it is no plain name.
    descriptions.write(R"({"formatVersion": 1, "contents": [5, {"checksum": "../x", "suffix": "png"}]})");
    descriptions.close();
    // Warnings the libraries print when asked for.
    const HostRun run = runHost({"-verbose", "-open", sample});
    // Bad descriptions cost the run nothing but warnings; the document itself still opens.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Skipped a content description that is not an object"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"checksum\" or \"suffix\" is not a plain name"), std::string::npos) << run.err;
}

// What -open reads, -output writes: the same file again, reported as -open alone reports it.
TEST(HostProgram, OpeningWithAnOutputWritesWhatWasRead)
{
    QTemporaryDir folder;
    const QString sample = folder.filePath("sample.json");
    ASSERT_EQ(runHost({"-output", sample}).status, 0);
    const QString copy = folder.filePath("copy.json");
    const HostRun run = runHost({"-open", sample, "-output", copy});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Saved the document to " + copy.toStdString()), std::string::npos) << run.out;
    // Everything a separate -open run prints must stand in one piece in the output of the combined
    // run.
    EXPECT_NE(run.out.find(runHost({"-open", sample}).out), std::string::npos) << run.out;
    // Compared byte by byte: reading and writing again must lose, add or reorder nothing.
    EXPECT_EQ(fileBytes(copy), fileBytes(sample));

    // A file that cannot be read leaves the output alone.
    const HostRun failed = runHost({"-open", folder.filePath("missing.json"), "-output", copy});
    EXPECT_EQ(failed.status, 2);
    // The copy still holds what the earlier run wrote. A host that opened its output before
    // reading the input would have emptied it.
    EXPECT_EQ(fileBytes(copy), fileBytes(sample));
}

// The frames of the sample table, or of the tables on an opened document's first page, as a picture.
TEST(HostProgram, RenderPaintsTheFirstPageTablesIntoAPicture)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("frames.png");
    const HostRun sample = runHost({"-render", picture});
    ASSERT_EQ(sample.status, 0) << sample.err;
    EXPECT_NE(sample.out.find("Drew the frames of 1 table and 1 chart into"), std::string::npos) << sample.out;
    const QImage image(picture);
    // A null image has no pixels to scan, and the colour checks below would then fail without
    // showing the cause.
    ASSERT_FALSE(image.isNull());
    // Red double lines above and below, blue single lines left and right, black lines inside; the
    // sample chart's first two rows, grid and legend beside them.
    std::set<QRgb> colors;
    // Collects each colour that occurs anywhere, so the test does not depend on where a line is
    // drawn. Setting the top byte makes a pixel opaque, as qRgb does: qRgb(200, 30, 30) is
    // 0xffc81e1e, and a pixel with another alpha value would not match it.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y) | 0xff000000u);
    for (const QRgb expected : {qRgb(200, 30, 30), qRgb(20, 60, 180), qRgb(0, 0, 0), qRgb(255, 255, 255),
                                qRgb(0xed, 0, 0), qRgb(0xff, 0xbb, 0), qRgb(211, 211, 211)})
        EXPECT_TRUE(colors.contains(expected)) << std::hex << expected;

    const QString document = folder.filePath("sample.json");
    ASSERT_EQ(runHost({"-output", document}).status, 0);
    const QString opened = folder.filePath("opened.png");
    // Here the tables come from an opened document instead of the built-in sample; that a readable
    // picture results is enough.
    const HostRun run = runHost({"-open", document, "-render", opened});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(QImage(opened).isNull());

    // Missing folders are made, as for every output; a file in their way fails the job.
    EXPECT_EQ(runHost({"-render", folder.filePath("missing/folder/frames.png")}).status, 0);
    EXPECT_FALSE(QImage(folder.filePath("missing/folder/frames.png")).isNull());
    // opened.png was written by the run above and is a plain file, so no folder of that name can
    // be made. This run must stay behind that one.
    const HostRun unwritable = runHost({"-render", folder.filePath("opened.png/frames.png")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "Cannot write '" + folder.filePath("opened.png/frames.png").toStdString() +
                                  "': cannot make the folder '" + opened.toStdString() + "': Not a directory\n");
}

// Without words of its own the word search takes a built-in topic list and hides its words.
TEST(HostProgram, TheWordSearchDefaultPrintsAPuzzleWithItsWordsBracketed)
{
    const HostRun run = runHost({"-exercise", "WordSearch"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t wordsAt = run.out.find("\nwords: ");
    ASSERT_NE(wordsAt, std::string::npos) << run.out;
    // The searched text is 8 characters long with its line break, so the list starts at wordsAt +
    // 8. The search for the line's end starts at wordsAt + 1 to step over that first break. With
    // wordsAt 100 and the end at 120, 12 characters are taken from position 108.
    std::istringstream words(run.out.substr(wordsAt + 8, run.out.find('\n', wordsAt + 1) - wordsAt - 8));
    // Each hidden word's letters are bracketed, so the grid brackets at least as many cells as the
    // longest word has letters.
    std::size_t longest = 0;
    // Measured as a QString, which counts an umlaut as one letter, while the UTF-8 bytes of the
    // std::string would count two and ask for too many brackets.
    for (std::string word; words >> word;)
        longest = std::max<std::size_t>(longest, QString::fromStdString(word).size());
    EXPECT_GT(longest, 0u) << run.out;
    // Only the text before the word list is searched. The longest word is a lower bound and not
    // the sum of all, because words that cross can share a cell.
    EXPECT_GE(occurrences(run.out.substr(0, wordsAt), "["), longest) << run.out;
    EXPECT_NE(run.out.find("\"wordPoolID\""), std::string::npos) << run.out;
}

// The start-up widgets in the gallery: the start screen over the main window, the splash screen,
// the board introduction on a chosen page, the network event log and the QR connect dialog.
TEST(HostProgram, ShowRendersTheStartUpWidgets)
{
    QTemporaryDir folder;
    struct Case
    {
        QStringList arguments;
        // Lower bounds only, so a layout that grows a little does not break the test while a
        // collapsed or empty widget does.
        QSize atLeast;
    };
    const Case cases[] = {
        {{"-show", "start-screen", "-screen", "1920x1080"}, QSize(1280, 800)},
        {{"-show", "splash"}, QSize(600, 400)},
        {{"-show", "boardwork-intro", "-page", "8"}, QSize(400, 200)},
        {{"-show", "boardwork-intro"}, QSize(400, 200)},
        {{"-show", "marketplace-browser", "-screen", "1920x1080"}, QSize(1200, 800)},
        // The network event log over the served HTTP access's history, and the QR connect dialog.
        {{"-show", "event-log"}, QSize(520, 100)},
        {{"-show", "qr-dialog"}, QSize(600, 250)},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each row writes its own file (shown0.png, shown1.png and so on), so a picture from an
        // earlier row cannot stand in for one that was not written.
        const QString file = folder.filePath(QStringLiteral("shown%1.png").arg(index++));
        const HostRun run = runHost(c.arguments + QStringList{"-screenshot", file});
        ASSERT_EQ(run.status, 0) << c.arguments.join(' ').toStdString() << run.err;
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << c.arguments.join(' ').toStdString();
        EXPECT_GE(image.width(), c.atLeast.width()) << c.arguments.join(' ').toStdString();
        EXPECT_GE(image.height(), c.atLeast.height()) << c.arguments.join(' ').toStdString();
    }
    // Page 8 is drawn above and 9 is refused, so 8 is the last page. A page that is no number is
    // refused too, and so is -page with a widget other than the introduction. All three messages
    // hold the same words.
    const std::vector<QStringList> refused = {
        {"-show", "boardwork-intro", "-page", "9"},
        {"-show", "boardwork-intro", "-page", "x"},
        {"-show", "splash", "-page", "1"},
    };
    for (const QStringList& arguments : refused) {
        const HostRun run = runHost(arguments + QStringList{"-screenshot", folder.filePath("refused.png")});
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find("-page needs"), std::string::npos) << run.err;
    }
}

// The message widgets in the gallery: the banners, the warning bars, the notification table and an
// error box of a missing worksheet.
TEST(HostProgram, ShowRendersTheMessageWidgets)
{
    QTemporaryDir folder;
    for (const char* name : {"info-banner", "warning-bar", "notifications", "error-box"}) {
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        const HostRun run = runHost({"-show", name, "-screenshot", file});
        ASSERT_EQ(run.status, 0) << name << run.err;
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << name;
        // These bounds are far lower than those of the start-up widgets, as a banner or a bar may
        // be just one line high.
        EXPECT_GE(image.width(), 200) << name;
        EXPECT_GE(image.height(), 30) << name;
    }
}

// -show draws a widget into a PNG at the device pixel ratio -scale sets.
TEST(HostProgram, ShowRendersAWidgetAtTheGivenScale)
{
    QTemporaryDir folder;
    const QString single = folder.filePath("window.png");
    const QString doubled = folder.filePath("window@2x.png");
    const HostRun one = runHost({"-show", "MainWindow", "-screenshot", single});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("Wrote MainWindow to"), std::string::npos) << one.out;
    const HostRun two = runHost({"-show", "MainWindow", "-screenshot", doubled, "-scale", "2"});
    ASSERT_EQ(two.status, 0) << two.err;
    const QImage image(single);
    const QImage image2x(doubled);
    ASSERT_FALSE(image.isNull());
    // QImage gives its size in real pixels, so twice the scale means twice the width and twice the
    // height for the same widget.
    EXPECT_EQ(image2x.size(), image.size() * 2);

    // The cases fail for different reasons: a name that is not known, a missing -screenshot, a
    // factor out of range and a missing value. Each is paired with words that only have to occur
    // somewhere in its message.
    const std::vector<std::pair<QStringList, std::string>> refused = {
        {{"-show", "NoSuchWidget", "-screenshot", single}, "known: "},
        {{"-show", "MainWindow"}, "-show only works with -screenshot"},
        {{"-show", "MainWindow", "-screenshot", single, "-scale", "9"}, "-scale needs a factor"},
        {{"-show", "MainWindow", "-screenshot", single, "-scale"}, "needs a value"},
    };
    for (const auto& [arguments, message] : refused) {
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// Older worksheets, templates and story collections are listed as the contents they make.
TEST(HostProgram, OpeningOlderWorksheetsAndStoriesListsTheirContents)
{
    const QString folder = QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/";
    const struct
    {
        const char* file;
        // The expected output from "Contents: " to its end. Documents and templates give their
        // preview in pixels, 0 x 0 for the template here, and texts give it in characters.
        const char* listing;
    } cases[] = {
        {"preview1200.mvd", "Contents: 1\n  \"preview1200\" (JXV_DOCUMENT_CONTENT_TYPE), 1 pages, preview 400 x 200\n"},
        {"v45.qvt", "Contents: 1\n  \"v45\" (JXV_TEMPLATE_CONTENT_TYPE) tags \"Maths\", 4 pages, preview 0 x 0\n"},
        {"stories.xml", "Contents: 4\n"
                        "  \"First\" (TEXT_CONTENT_TYPE) tags \"x\", \"y\", preview 17 characters\n"
                        "  \"\" (TEXT_CONTENT_TYPE), preview 0 characters\n"
                        "  \"Second\" (TEXT_CONTENT_TYPE), preview 22 characters\n"
                        "  \"Third\" (TEXT_CONTENT_TYPE), preview 11 characters\n"},
    };
    for (const auto& row : cases) {
        const HostRun run = runHost({"-open", folder + row.file});
        ASSERT_EQ(run.status, 0) << row.file << run.err;
        // What is printed before the list is cut off; the rest must match completely, so a content
        // too many fails as well as one too few.
        const auto start = run.out.find("Contents: ");
        ASSERT_NE(start, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(start), row.listing);
    }
    const HostRun broken = runHost({"-open", folder + "categories2.mvd"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("Cannot read " + folder.toStdString() + "categories2.mvd: the file is damaged"),
              std::string::npos)
        << broken.err;
}

// Standard output ends with a whole line when the host ends, also after a job stopped mid-line, and
// gets its own buffer back.
TEST(HostOutput, WhatWasPrintedEndsWithAWholeLine)
{
    // One case for each state at the end: a cut line gets its line break, a finished one gets no
    // second, and output that never began stays empty.
    for (const auto& [printed, left] : {std::pair{"Contents: 1\n  \"cut\" (DOCUMENT)", "Contents: 1\n  \"cut\" (DOCUMENT)\n"},
                                        std::pair{"whole\n", "whole\n"}, std::pair{"", ""}}) {
        std::ostringstream out;
        // Remembered before the wrapper takes the stream over, to be compared once the wrapper is
        // gone.
        std::streambuf* const own = out.rdbuf();
        {
            // The wrapper does its closing work when it is destroyed, so the inner block has to
            // end before the checks. It also needs a name, because an unnamed object would be gone
            // before anything is printed.
            const Host::WholeLineOutput wholeLines(out);
            out << printed;
        }
        EXPECT_EQ(out.str(), left);
        // str() reads the stream's own string buffer whichever buffer is attached, so the check
        // above would not notice a buffer that was not put back.
        EXPECT_EQ(out.rdbuf(), own);
    }
}
