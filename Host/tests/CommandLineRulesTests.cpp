// The host's command line as a user meets it: bad input exits with 2 and one line naming the file or
// option and the cause, nothing given is ignored without a word, a failure of the work is one line
// and exit code 1, and a run that works says nothing on standard error.

#include "HostProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using JXV::Host::test::HostRun;

// The host in home; without a runtime folder when runtime is false, as in a plain root shell or CI.
HostRun runInHome(const QString& home, const QStringList& arguments, bool runtime = true)
{
    return JXV::Host::test::runHostIn(home, arguments, {{"QT_QPA_PLATFORM", "offscreen"}},
                                      runtime ? QStringList() : QStringList{"XDG_RUNTIME_DIR"});
}

// "@name" names a file in folder.
QStringList inFolder(const QStringList& arguments, const QTemporaryDir& folder)
{
    QStringList placed;
    for (const QString& argument : arguments)
        placed << (argument.startsWith('@') ? folder.filePath(argument.mid(1)) : argument);
    return placed;
}

bool write(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A character that moves the terminal's cursor or changes its state; the line's end is not one.
bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F;
}

// Zips the files (name and bytes) into archive with the zip tool.
bool zipped(const QString& archive, const std::map<QString, QByteArray>& files)
{
    QTemporaryDir source;
    for (const auto& [name, bytes] : files)
        if (!write(source.filePath(name), bytes))
            return false;
    QProcess zip;
    zip.setWorkingDirectory(source.path());
    zip.start("zip", QStringList{"-q", "-D", archive} + QDir(source.path()).entryList(QDir::Files));
    return zip.waitForFinished(-1) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

struct Row
{
    QStringList arguments;
    // Files made in the row's folder first: name and bytes.
    std::map<QString, QByteArray> files;
    int status;
    // The words the one line on standard error holds; empty: standard error stays empty.
    std::string words;
    bool printsResults;
};

void runRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        QTemporaryDir folder;
        for (const auto& [name, bytes] : row.files)
            ASSERT_TRUE(write(folder.filePath(name), bytes));
        const QStringList arguments = inFolder(row.arguments, folder);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const HostRun run = runInHome(folder.path(), arguments);
        EXPECT_EQ(run.status, row.status) << run.err;
        if (row.words.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(row.words), std::string::npos) << run.err;
        }
        // Text from a file never drives the terminal, and what was printed ends with a whole line.
        EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(), isControl), 0) << run.err;
        EXPECT_EQ(!run.out.empty(), row.printsResults) << run.out;
        if (!run.out.empty()) {
            EXPECT_EQ(run.out.back(), '\n') << run.out;
        }
    }
}

const QByteArray notJson = "{\"pages\": [1,";
const QByteArray text = "plain text\n";

} // namespace

TEST(HostCommandLineRules, BadInputFilesExitWithTwo)
{
    runRows({
        {{"-open", "@missing.json"}, {}, 2, "missing.json: no such file", false},
        {{"-open", "@empty.json"}, {{"empty.json", ""}}, 2, "empty.json: the file is empty", false},
        {{"-open", "@cut.json"}, {{"cut.json", notJson}}, 2, "cut.json: Invalid JSON: parse error at line 1", false},
        {{"-open", "@other.json"}, {{"other.json", "{\"a\": 1}"}}, 2, "other.json: The file is not a", false},
        {{"-open", "@text.jxap"}, {{"text.jxap", text}}, 2, "text.jxap: it is not a zip archive", false},
        {{"-open", "@text.jxvdoc"}, {{"text.jxvdoc", text}}, 2, "text.jxvdoc: it is not a zip archive", false},
        {{"-open", "@text.xml"}, {{"text.xml", text}}, 2, "No content in", false},
        {{"-open", "@cut.json", "-output", "@copy.json"}, {{"cut.json", notJson}}, 2, "cut.json: Invalid JSON", false},
        {{"-open", "@cut.json", "-render", "@a.png"}, {{"cut.json", notJson}}, 2, "cut.json: Invalid JSON", false},
        {{"-open", "@cut.json", "-show", "MainWindow", "-screenshot", "@a.png"}, {{"cut.json", notJson}}, 2,
         "cut.json: Invalid JSON", false},
        {{"-open", "@text.jxap", "-output", "@copy.json"}, {{"text.jxap", text}}, 2,
         "-output does not work with -open of an asset package", false},
    });
}

TEST(HostCommandLineRules, BadInputOfTheOtherJobsExitsWithTwo)
{
    runRows({
        {{"-rtf", "@missing.rtf"}, {}, 2, "missing.rtf: no such file", false},
        {{"-rtf", "@empty.rtf"}, {{"empty.rtf", ""}}, 2, "empty.rtf: the file is empty", false},
        {{"-rtf", "@text.rtf"}, {{"text.rtf", text}}, 2, "text.rtf: it is not RTF", false},
        {{"-user-content", "@text.txt"}, {{"text.txt", text}}, 2, "-user-content needs a folder", false},
        {{"-libraries", "NoSuchLib"}, {}, 2, "Library 'NoSuchLib' was not found", false},
        {{"-serve", "@a.txt", "-origin", "https://a.test", "-ports", "99999-100000"}, {{"a.txt", text}}, 2,
         "-ports needs a range A-B of ports from 1 to 65535", false},
        {{"-serve", "@a.txt", "-origin", "not an origin"}, {{"a.txt", text}}, 2, "-origin needs a web origin", false},
        {{"-serve", "@missing.txt", "-origin", "https://a.test"}, {}, 2, "missing.txt: no such file", false},
        {{"-content-server", "not a URL"}, {}, 2, "-content-server needs an https address", false},
        {{"-printery", "not a URL"}, {}, 2, "-printery needs an https address", false},
        {{"-exercise", "Clock", "-config", "@missing.json"}, {}, 2, "missing.json' could not be opened", false},
    });
}

TEST(HostCommandLineRules, NothingGivenIsIgnoredWithoutAWord)
{
    runRows({
        {{"-output", "@a.json", "-services"}, {}, 2, "-output and -services are jobs of their own", false},
        {{"-open", "@a.json", "-search", "cat"}, {}, 2, "-open and -search are jobs of their own", false},
        {{"-render", "@a.png", "-show", "splash", "-screenshot", "@b.png"}, {}, 2, "-render and -show are jobs", false},
        {{"-tld", "a.com", "-services"}, {}, 2, "-services and -tld are jobs of their own", false},
        {{"-exercise", "Clock", "-terms", "Addition"}, {}, 2, "-exercise and -terms are jobs of their own", false},
        {{"-exercise", "Clock", "-levels", "3"}, {}, 2, "-exercise Clock does not take -levels; it takes -seed", false},
        {{"-exercise", "-seed", "3"}, {}, 2, "-seed needs an exercise kind", false},
        {{"-screen", "1280x800"}, {}, 2, "-screen only works with -show", false},
        {{"-output", "-services"}, {}, 2, "The option -output needs a value", false},
        {{"-exercise", "WrittenMethods", "-operation", "Foo"}, {}, 2, "takes Addition, Subtraction", false},
        {{"-exercise", "WrittenMethods", "-operation", "99"}, {}, 2, "Wildcard, not '99'", false},
        {{"-exercise", "Geoboard", "-type", "Nonsense"}, {}, 2, "takes CompleteMirrorImage, FindMirrorAxis", false},
        {{"-exercise", "NumberHouse", "-scheme", "999"}, {}, 2, "takes 0, 1, 2, 3, 4, 5, not '999'", false},
        {{"-show", "nonsense"}, {}, 2, "Unknown widget 'nonsense'; known: ButtonPopupMenu", false},
        // What -exercise alone lists works.
        {{"-exercise", "NumberComparison", "-count", "3"}, {}, 0, "", true},
        {{"-exercise", "WrittenMethods", "-count", "2"}, {}, 0, "", true},
        {{"-exercise", "PartialWrittenMethod", "-count", "2"}, {}, 0, "", true},
    });
}

TEST(HostCommandLineRules, OneProblemIsOneLine)
{
    runRows({
        // A closed loopback port: the connection is refused at once.
        {{"-printery", "http://127.0.0.1:9/"}, {}, 1, "print shop at 'http://127.0.0.1:9' could not be connected", true},
        {{"-open", QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/categories2.mvd"}, {}, 2,
         "categories2.mvd: the file is damaged or of another kind (2 categories are declared, 3 are written)", false},
        // A closed loopback port: the request fails at once, and the line does not say that no server was given.
        {{"-content-server", "http://127.0.0.1:9/api.php"}, {}, 1, "'http://127.0.0.1:9/api.php' sent no package list",
         false},
        // The downloaded worksheet comes without the copy of its picture: reported, the rest stands.
        {{"-marketplace", "1002"}, {}, 0, ": 1 content found neither in place nor as a copy beside the file (", true},
    });
}

// The command line is read once: the checks and the job read the same value, so an option given
// twice is refused rather than one of its values dropped.
TEST(HostCommandLineRules, AnOptionGivenTwiceIsRefusedNamingIt)
{
    runRows({
        {{"-exercise", "Clock", "-exercise", "NumberPyramid", "-levels", "3", "-seed", "1"}, {}, 2,
         "The option -exercise is given twice", false},
        {{"-exercise", "NumberPyramid", "-exercise", "Clock", "-levels", "3"}, {}, 2, "-exercise is given twice", false},
        {{"-exercise", "NumberHouse", "-scheme", "999", "-scheme", "1"}, {}, 2, "-scheme is given twice", false},
        {{"-exercise", "NumberHouse", "-scheme", "1", "-scheme", "999"}, {}, 2, "-scheme is given twice", false},
        {{"-open", "@s.json", "-open", "@nosuch.json"}, {}, 2, "-open is given twice", false},
        {{"-output", "@a1.json", "-output", "@a2.json"}, {}, 2, "-output is given twice", false},
        {{"-show", "splash", "-show", "MainWindow", "-screenshot", "@a.png"}, {}, 2, "-show is given twice", false},
        {{"-terms", "Addition", "-terms", "Division"}, {}, 2, "-terms is given twice", false},
        {{"-show", "splash", "-screenshot", "@a.png", "-scale", "1", "-scale", "2"}, {}, 2, "-scale is given twice", false},
        {{"-show", "splash", "-screenshot", "@a.png", "-screen", "800x600", "-screen", "1024x768"}, {}, 2,
         "-screen is given twice", false},
        {{"-exercise", "Clock", "-seed", "1", "-seed", "2"}, {}, 2, "-seed is given twice", false},
        {{"-exercise", "WordSearch", "-words", "cat", "-words", "dog"}, {}, 2, "-words is given twice", false},
        {{"-exercise", "NumberPyramid", "-levels", "3", "-levels", "5"}, {}, 2, "-levels is given twice", false},
        {{"-verbose", "-services", "-verbose"}, {}, 2, "-verbose is given twice", false},
        // Two jobs are refused as before.
        {{"-open", "@a.json", "-rtf", "@b.rtf"}, {}, 2, "-open and -rtf are jobs of their own", false},
        {{"-exercise", "Clock", "-show", "splash", "-screenshot", "@a.png"}, {}, 2, "-exercise and -show are jobs", false},
    });
}

// -render and -show read the file -open names as a worksheet, so they ask its kind first, as -open
// and -output do.
TEST(HostCommandLineRules, EveryRoadSaysWhatKindOfFileItWasGiven)
{
    const QString contents = QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/";
    const QString containers = QStringLiteral(TRANSFOLD_TEST_DATA) + "/";
    runRows({
        {{"-open", "@clean.jxap", "-render", "@x.png"}, {{"clean.jxap", text}}, 2, "clean.jxap is an asset package", false},
        {{"-open", contents + "preview1200.mvd", "-render", "@x.png"}, {}, 2,
         "preview1200.mvd is an older worksheet or template", false},
        {{"-open", contents + "stories.xml", "-show", "MainWindow", "-screenshot", "@x.png"}, {}, 2,
         "-show takes a worksheet (.json); " + (contents + "stories.xml").toStdString() + " is a story collection", false},
        {{"-open", "@a.rtf", "-render", "@x.png"}, {{"a.rtf", "{\\rtf1 a\\par}"}}, 2, "a.rtf is an RTF file", false},
        {{"-open", containers + "v1_06.jxvdoc", "-show", "find-replace", "-screenshot", "@x.png"}, {}, 2,
         "v1_06.jxvdoc is a document container of an older generation", false},
        // A container without a version entry is no document container.
        {{"-open", containers + "no_version.jxvdoc"}, {}, 2, "the document container holds no version entry", false},
    });
    // One of the current generation is listed as one.
    const HostRun current = JXV::Host::test::runHost({"-open", containers + "v2_00.jxvdoc"});
    EXPECT_EQ(current.status, 0) << current.err;
    EXPECT_EQ(current.err, "");
    EXPECT_NE(current.out.find(": 4 entries\n  2.0.version (0 bytes)\n"), std::string::npos) << current.out;
    EXPECT_NE(current.out.find("\nA document container of the current generation (2.0): nothing to migrate\n"),
              std::string::npos)
        << current.out;
}

// A setting out of its range or of another type names the option (or the file) and what it takes, in
// the host's words; a configuration file of another kind is refused, naming what it is.
TEST(HostCommandLineRules, SettingsNameTheOptionAndWhatItTakes)
{
    const QByteArray worksheet = R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": {}})";
    runRows({
        {{"-exercise", "NumberPyramid", "-levels", "-3"}, {}, 2,
         "The option -levels of NumberPyramid takes a whole number from 2 to 30, not '-3'", false},
        {{"-exercise", "NumberPyramid", "-levels", "four"}, {}, 2, "takes a whole number from 2 to 30, not 'four'", false},
        {{"-exercise", "NumberPyramid", "-levels", "99"}, {}, 2, "takes a whole number from 2 to 30, not '99'", false},
        {{"-exercise", "NumberPyramid", "-config", "@s.json"}, {{"s.json", worksheet}}, 2,
         "s.json' is a worksheet, not a NumberPyramid configuration", false},
        {{"-exercise", "NumberWheel", "-rings", "four"}, {}, 2, "The option -rings of NumberWheel takes a whole number",
         false},
        {{"-printery", "http://example.invalid/"}, {}, 2, "-printery needs an https address (http only on this machine)",
         false},
        {{"-content-server", "http://example.invalid/"}, {}, 2,
         "-content-server needs an https address (http only on this machine)", false},
    });
}

// Text from a file (a graph node's type, a version entry's name) keeps its control characters
// escaped, so a message stays one line and never reaches the terminal raw; a fault of a file found
// while a job runs (a behaviour graph node the engine cannot make) is bad input as when it is read.
TEST(HostCommandLineRules, TextFromAFileStaysOneLine)
{
    const QByteArray forging =
        R"({"pages":[{"size":[800,600],"items":[{"name":"A","at":[100,100],"size":[100,100],"behaviors":[{"type":"graph",)"
        R"("graph":{"nodes":[{"type":"sum:\u001b]0;title\u0007\u001b[2K\rDone\nFailed: a second line"}]}}]}]}],"steps":1})";
    const QByteArray badNode =
        R"({"pages": [{"size": [800, 600], "items": [{"name": "A", "at": [100, 100], "size": [100, 100], )"
        R"("behaviors": [{"type": "graph", "graph": {"nodes": [{"type": "sum:int"}]}}]}]}], "steps": 1})";
    const std::string escaped = "Value type '\\x1b]0;title\\x07\\x1b[2K\\rDone\\nFailed: a second line' is not supported";
    const std::string unbuilt = "its behaviour graph cannot be built: Value type 'int' is not supported for sum node.";
    QFile mvd(QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/preview1200.mvd");
    ASSERT_TRUE(mvd.open(QIODevice::ReadOnly));
    const QByteArray cutShort = mvd.read(100);
    runRows({
        {{"-kinetra-export", "@forging.json"}, {{"forging.json", forging}}, 2, escaped, false},
        {{"-kinetra-simulate", "@forging.json"}, {{"forging.json", forging}}, 2, escaped, false},
        {{"-kinetra-export", "@node.json"}, {{"node.json", badNode}}, 2, unbuilt, false},
        {{"-kinetra-simulate", "@node.json"}, {{"node.json", badNode}}, 2, unbuilt, false},
        // Cut short while a line was being printed: the line is ended all the same.
        {{"-open", "@trunc.mvd"}, {{"trunc.mvd", cutShort}}, 2, "trunc.mvd: the file is damaged or of another kind", true},
    });

    QTemporaryDir folder;
    const QString forged = folder.filePath("forged.jxvdoc");
    const QString unknown = folder.filePath("v1_5.jxvdoc");
    const QByteArray info = R"({"SyntaxVersion": "1.0", "title": "x"})";
    ASSERT_TRUE(zipped(forged, {{"9.9\nMigrated version: 1.19.version", ""}, {"info.json", info}, {"preview.jpg", "JPG"}, {"qv2.mvd", "MVD"}}));
    ASSERT_TRUE(zipped(unknown, {{"1.5.version", ""}, {"info.json", info}, {"preview.jpg", "JPG"}}));
    // The migration refuses both; its line names the user's file, never the copy the host migrates.
    for (const auto& [file, version] : {std::pair{forged, std::string("9.9\\nMigrated version: 1.19")},
                                        std::pair{unknown, std::string("1.5")}}) {
        const HostRun run = runInHome(folder.path(), {"-open", file});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Cannot migrate " + file.toStdString() + ": Version '" + version + "' of '" +
                               file.toStdString() + "' is not supported\n");
    }
}

TEST(HostCommandLineRules, WhatWorksIsSilentAndWhatItWritesItReads)
{
    runRows({
        {{"-show", "splash", "-screenshot", "@a.png"}, {}, 0, "", true},
        {{"-output", "@sample.jxvdoc"}, {}, 2, "-output saves a worksheet as JSON: it needs a .json file", false},
        {{"-open", "@a.rtf", "-output", "@sample.jxap"}, {{"a.rtf", "{\\rtf1 a\\par}"}}, 2, "needs a .json file",
         false},
    });
}

// Every job of -help that needs no network (all but -serve, -printery and -content-server), with good
// input, in a session without a runtime folder.
TEST(HostCommandLineRules, GoodRunsWithoutARuntimeFolderLeaveStandardErrorEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(write(folder.filePath("a.rtf"), "{\\rtf1 plain\\par}"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("pictures")));
    const QString older = folder.filePath("older.jxvdoc");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRANSFOLD_TEST_DATA "/v1_06.jxvdoc"), older));
    const QString contents = QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/";
    const QString scene =
        QStringLiteral(VELMORA_MODEL_TEST_DATA_DIR) + "/../../../Kinetra/tests/data/fixtures/audio.json";
    const QString sample = folder.filePath("sample.json");
    const QStringList jobs[] = {
        {"-output", sample},
        {"-open", sample},
        {"-open", sample, "-output", folder.filePath("copy.json")},
        {"-open", sample, "-render", folder.filePath("frames.png")},
        {"-open", older},
        {"-open", contents + "preview1200.mvd"},
        {"-open", contents + "stories.xml"},
        {"-render", folder.filePath("table.png")},
        {"-services"},
        {"-exercise"},
        {"-exercise", "NumberPyramid", "-levels", "4", "-seed", "7"},
        {"-exercise", "WordSearch", "-words", "cat,dog", "-seed", "3"},
        {"-terms", "Addition", "-count", "3"},
        {"-tld", "example.com"},
        {"-show", "MainWindow", "-screenshot", folder.filePath("window.png")},
        {"-show", "start-screen", "-screenshot", folder.filePath("start.png"), "-screen", "1280x800"},
        {"-user-content", folder.filePath("mine")},
        {"-user-content", folder.filePath("mine"), "-services"},
        {"-migrate-user-content", folder.filePath("pictures")},
        {"-search", "cat"},
        {"-table-previews", folder.filePath("previews")},
        {"-kinetra-sensors"},
        {"-kinetra-export", scene},
        {"-kinetra-simulate", scene},
        {"-rtf", folder.filePath("a.rtf")},
        {"-open", folder.filePath("a.rtf"), "-output", folder.filePath("with-text.json")},
        {"-help"},
    };
    for (const QStringList& job : jobs) {
        SCOPED_TRACE(job.join(' ').toStdString());
        const HostRun run = runInHome(folder.path(), job, false);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out, "");
    }
}
