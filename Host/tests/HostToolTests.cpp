// velmora-host as a command-line tool: results on standard output, every problem on standard error,
// exit code 0 for success, 1 for a failure of the work and 2 for bad usage or bad input.

#include "HostProcess.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;
using JXV::Host::test::runHostIn;

namespace {

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

QString writeText(const QString& name, const std::string& text)
{
    std::ofstream(name.toStdString()) << text;
    return name;
}

// The contents the descriptions beside a saved document list.
int describedCopies(const QString& folder)
{
    QFile file(QDir(folder).filePath("FallbackContentSource.json"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value("contents").toArray().size();
}

// The file the default job saved the sample to, from its report.
QString savedSample(const std::string& out)
{
    const std::string lead = "Saved the sample document to ";
    const auto at = out.find(lead);
    if (at == std::string::npos)
        return {};
    const auto end = out.find('\n', at);
    return QString::fromStdString(out.substr(at + lead.size(), end - at - lead.size()));
}

// The longest run of dark pixels along one row: a table's ruled line spans the table.
int longestDarkRow(const QImage& image)
{
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += QColor(image.pixel(x, y)).lightness() < 100;
        longest = std::max(longest, dark);
    }
    return longest;
}

} // namespace

// A new user's first runs: nothing on standard error, the sample's picture copied beside it, and the
// sample's table drawn with lines that can be seen.
TEST(HostTool, TheUsualJobsOnAFreshHomePrintNothingOnStandardError)
{
    QTemporaryDir home;
    const HostRun sample = runHostIn(home.path(), {});
    ASSERT_EQ(sample.status, 0) << sample.err;
    EXPECT_EQ(sample.err, "");
    const QString saved = savedSample(sample.out);
    ASSERT_TRUE(QFileInfo(saved).isFile()) << sample.out;
    const QString folder = QFileInfo(saved).absolutePath();
    EXPECT_FALSE(QDir(QDir(folder).filePath("FALLBACK_CONTENT")).isEmpty()) << "the picture's copy";
    EXPECT_GE(describedCopies(folder), 1);

    const QString picture = QDir(home.path()).filePath("table.png");
    for (const QStringList& arguments : {QStringList{}, QStringList{"-services"}, QStringList{"-exercise"},
                                         QStringList{"-open", saved}, QStringList{"-help"},
                                         QStringList{"-open", saved, "-render", picture}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const HostRun run = runHostIn(home.path(), arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out, "");
    }
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // The sample table is 12 units wide, drawn at 50 pixels a unit.
    EXPECT_GE(longestDarkRow(image), 500);
}

// Each problem: its exit code, one line on standard error naming what is at fault, and for bad usage
// or input nothing on standard output.
TEST(HostTool, ProblemsGoToStandardErrorWithTheirExitCode)
{
    QTemporaryDir folder;
    const QString plainFile = writeText(folder.filePath("plain.txt"), "text");
    const QString missing = folder.filePath("missing");
    const QString scene = writeText(folder.filePath("late-input.json"), R"({"pages": [{"size": [100, 100]}], "steps": 2,
        "input": [{"step": 0, "click": [10, 10]}, {"step": 5, "click": [10, 10]}]})");
    const QString blankWords = writeText(folder.filePath("blank-words.json"), R"({"customWordPool": [" ", " , "]})");
    const struct
    {
        QStringList arguments;
        int status;
        std::string error;
    } cases[] = {
        {{"-page", "3"}, 2, "The option -page only works with -show"},
        {{"-scale", "2"}, 2, "The option -scale only works with -show"},
        {{"-screenshot", "a.png"}, 2, "The option -screenshot only works with -show"},
        {{"-show", "MainWindow"}, 2, "The option -show only works with -screenshot"},
        {{"-origin", "https://a.test"}, 2, "The option -origin only works with -serve"},
        {{"-count", "3"}, 2, "The option -count only works with -terms"},
        {{"-seed", "3"}, 2, "The option -seed only works with -exercise or -terms"},
        {{"-config", "c.json"}, 2, "The option -config only works with -exercise"},
        {{"-words", "a,b"}, 2, "The option -words only works with -exercise"},
        {{"-show", "MainWindow", "-screenshot", "a.png", "-scale", "9"}, 2, "-scale needs a factor from 1 to 4, not '9'"},
        {{"-migrate-user-content", missing}, 2, "'" + missing.toStdString() + "' does not exist"},
        {{"-migrate-user-content", plainFile}, 2, "'" + plainFile.toStdString() + "' is not a folder"},
        {{"-kinetra-simulate", scene}, 2, "input at step 5, beyond the last step of \"steps\": 2"},
        {{"-exercise", "WordSearch", "-config", blankWords}, 2, "the words (\"customWordPool\", -words) are all blank"},
        {{"-exercise", "WordSearch", "-words", " , "}, 2, "the words (\"customWordPool\", -words) are all blank"},
    };
    for (const auto& [arguments, status, error] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.status, status);
        EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A document saved where its content copies cannot go: the save is a failure, and the descriptions
// beside it promise no copy that is not there.
TEST(HostTool, ContentCopiesThatCannotBeWrittenFailTheSave)
{
    QTemporaryDir folder;
    const QString document = folder.filePath("sample.json");
    ASSERT_EQ(runHost({"-output", document}).status, 0);
    ASSERT_GE(describedCopies(folder.path()), 1);

    const QString blocked = folder.filePath("blocked");
    ASSERT_TRUE(QDir().mkpath(blocked));
    writeText(QDir(blocked).filePath("FALLBACK_CONTENT"), "a file where the copies' folder belongs");
    const QString output = QDir(blocked).filePath("copy.json");
    const HostRun run = runHost({"-open", document, "-output", output});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(" was saved, but not all its content copies: Cannot write '"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot make the folder '" + QDir(blocked).filePath("FALLBACK_CONTENT").toStdString() +
                           "': Not a directory\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.out.find("Saved the document to " + output.toStdString()), std::string::npos) << run.out;
    EXPECT_EQ(describedCopies(blocked), 0);
}

// A scene whose engine fails: the steps run so far on standard output, the error on standard error
// with the prefix of every error of the job.
TEST(HostTool, AKinetraEngineErrorGoesToStandardError)
{
    QTemporaryDir folder;
    const QString scene = writeText(folder.filePath("failing.json"), R"({"pages": [{"size": [100, 100]}], "steps": 1})");
    const HostRun run = runHost({"-libraries", "Kinetra", "-kinetra-simulate", scene});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.rfind("Failed: " + scene.toStdString() + ": ", 0), 0u) << run.err;
}
