// The host's command line as a user meets it: bad input exits with 2 and one line naming the file or
// option and the cause, nothing given is ignored without a word, a failure of the work is one line
// and exit code 1, and a run that works says nothing on standard error.

#include "HostProcess.h"

#include <QDir>
#include <QFile>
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
        EXPECT_EQ(!run.out.empty(), row.printsResults) << run.out;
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
         "-output does not work with -open of an archive", false},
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
        {{"-printery", "not a URL"}, {}, 2, "-printery needs an address", false},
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
        {{"-printery", "http://example.invalid/"}, {}, 1, "print shop at 'http://example.invalid/' could not", true},
        {{"-open", QStringLiteral(VELMORA_HOST_TEST_DATA_DIR) + "/contents/categories2.mvd"}, {}, 2,
         "categories2.mvd: the file is damaged or of another kind (2 categories are declared, 3 are written)", false},
        // A closed loopback port: the request fails at once, and the line does not say that no server was given.
        {{"-content-server", "http://127.0.0.1:9/api.php"}, {}, 1, "'http://127.0.0.1:9/api.php' sent no package list",
         false},
    });
}

TEST(HostCommandLineRules, WhatWorksIsSilentAndWhatItWritesItReads)
{
    runRows({
        {{"-marketplace", "1001"}, {}, 0, "", true},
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
        {"-marketplace", "1002"},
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
