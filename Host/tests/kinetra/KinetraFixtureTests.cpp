// Kinetra's fixtures: each scene file with its scripted input runs in this process and through the
// host, logs what it expects and exports an interactive document that holds together.

#include <Host/KinetraJob.h>
#include <Host/KinetraRoad.h>
#include <Host/KinetraScene.h>

#include "../HostProcess.h"
#include "InteractiveDocumentChecks.h"

#include <Core/LibraryHandler.h>
#include <Core/LogCapture.h>
#include <Kinetra/graphCreation/IInteractiveDocumentExporter.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::Host::test {
namespace {

using Kinetra::Json;

// Sorted by name, so that the loops below visit the files in a steady order. Subfolders are not
// searched, and a folder without scene files gives an empty list, which ThereAreFixtures turns
// into a failure.
std::vector<QString> fixtureFiles()
{
    std::vector<QString> files;
    const QDir folder(QStringLiteral(KINETRA_FIXTURE_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        files.push_back(folder.filePath(name));
    return files;
}

// The log lines the host prints, without the items' states, the verdict and the error.
std::vector<std::string> printedLog(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        // Keeps the step headings and the lines indented by two spaces. "  itemEvent_z 0 -> 1"
        // stays, while "  state ..." goes although it is indented alike. An unindented line that
        // does not start with "step " is dropped, too.
        if (line.starts_with("step ") || (line.starts_with("  ") && !line.starts_with("  state ")))
            lines.push_back(line);
    }
    return lines;
}

// Puts the library choice in front of the job's own arguments, so that each run names only its
// option and its file.
HostRun runKinetraHost(const QStringList& arguments)
{
    return runHost(QStringList{"-libraries", "Kinetra"} + arguments);
}

// The library loaded as the host loads it, which also points the behaviours at their templates.
class KinetraFixtures : public ::testing::Test
{
protected:
    // Runs once for all tests of the suite. They share this one handler, while the scenes are read
    // anew by each test.
    static void SetUpTestSuite()
    {
        auto configuration = LibraryHandler::Configuration::builtIn();
        configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR);
        configuration.applicationMemoryFile = QString();
        s_handler = new LibraryHandler(std::move(configuration));
        s_handler->loadConfiguration({"Kinetra"});
    }
    static void TearDownTestSuite()
    {
        // The registry is reached through the handler, so its objects have to be released before
        // the handler is deleted.
        s_handler->getObjectRegistry()->releaseRegisteredObjects();
        delete s_handler;
        s_handler = nullptr;
    }

    static std::shared_ptr<const Kinetra::IInteractiveDocumentExporter> exporter()
    {
        return s_handler->getObjectRegistry()->getObject<Kinetra::IInteractiveDocumentExporter>(
            "INTERACTIVE_DOCUMENT_EXPORTER");
    }

    // A fresh scene for every use: export and simulation change the document.
    static KinetraScript read(const QString& file) { return readKinetraScriptFile(file, makeKinetraBehavior); }

    // Static because the suite's set-up and tear-down are static. It is set only between those
    // two, so exporter() must not be called outside a running test.
    static inline LibraryHandler* s_handler = nullptr;
};

// The other tests loop over the files and would pass without checking anything if the list were
// empty. This one fails then.
TEST_F(KinetraFixtures, ThereAreFixtures)
{
    EXPECT_GE(fixtureFiles().size(), 1u);
}

TEST_F(KinetraFixtures, EachRunsAsExpectedAndTheSameTwice)
{
    for (const QString& file : fixtureFiles())
    {
        SCOPED_TRACE(file.toStdString());
        LogCapture log;
        const KinetraScript script = read(file);
        const KinetraRun run = simulateKinetraScript(script);
        const auto difference = checkKinetraRun(script, run);
        // An empty result means that the run met its expectations. The message is evaluated only
        // when the expectation fails, so the dereference never meets an empty result.
        EXPECT_FALSE(difference) << *difference;

        // The file is read again because the first run has already changed its document. Log,
        // opened links and error must all come out equal.
        const KinetraRun again = simulateKinetraScript(read(file));
        EXPECT_EQ(again.log, run.log);
        EXPECT_EQ(again.openedLinks, run.openedLinks);
        EXPECT_EQ(again.error, run.error);
    }
}

TEST_F(KinetraFixtures, EachExportsTheSameDocumentFromAFreshSceneKeepingTheDocumentRules)
{
    for (const QString& file : fixtureFiles())
    {
        SCOPED_TRACE(file.toStdString());
        LogCapture log;
        const auto document = read(file).document;
        Json first;
        // A throwing export ends the whole test here, so the files after this one are not looked
        // at. The result is declared outside because the macro wraps the assignment in a block of
        // its own.
        ASSERT_NO_THROW(first = exporter()->exportDocument(document));
        for (const auto& problem : Kinetra::Testing::interactiveDocumentProblems(first, document))
            ADD_FAILURE() << problem;
        // A second scene read from the same file must give an equal export, so nothing may depend
        // on object addresses or on what an earlier export left behind.
        EXPECT_EQ(exporter()->exportDocument(read(file).document), first);
    }
}

TEST_F(KinetraFixtures, EachRunsThroughTheHostAsInThisProcess)
{
    for (const QString& file : fixtureFiles())
    {
        SCOPED_TRACE(file.toStdString());
        LogCapture log;
        // The run in this process is the reference for what the separate host process prints for
        // the same file.
        const KinetraRun run = simulateKinetraScript(read(file));

        const HostRun simulated = runKinetraHost({"-kinetra-simulate", file});
        EXPECT_EQ(simulated.status, 0) << simulated.out << simulated.err;
        EXPECT_NE(simulated.out.find("matches the expected log\n"), std::string::npos) << simulated.out;
        // The host's output is text with more in it than the log, so it is filtered first and then
        // compared line by line with the formatted log of the run above.
        EXPECT_EQ(printedLog(simulated.out), kinetraLogLines(run.log));

        const HostRun exported = runKinetraHost({"-kinetra-export", file});
        // Fatal, because the output of a failed export need not be JSON and parsing it would
        // throw.
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(Json::parse(exported.out), exporter()->exportDocument(read(file).document));
    }
}

TEST_F(KinetraFixtures, TheHostReportsABadSceneFileAndWhatDiffers)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bad = folder.filePath("bad.json");
    // The stream is a temporary that closes at the end of the statement, so the text is completely
    // on disk before the host process opens the file.
    std::ofstream(bad.toStdString()) << R"({"pages": [{"items": [{"at": [1e300, 0]}]}]})";
    for (const char* option : {"-kinetra-simulate", "-kinetra-export"})
    {
        const HostRun output = runKinetraHost({option, bad});
        // A scene that cannot be read ends with status 2 and prints nothing to the standard
        // output. A scene that runs but differs from its expectations ends with 1, as checked
        // further down.
        EXPECT_EQ(output.status, 2) << option;
        EXPECT_EQ(output.out, "") << option;
        EXPECT_NE(output.err.find("Scene file: '/pages/0/items/0/at/0' must be a whole number"), std::string::npos)
            << option << ": " << output.err;
    }

    // An expectation the run does not meet.
    const QString wrong = folder.filePath("wrong.json");
    // The page holds no items, so the expected item event cannot occur, and the expected error "x"
    // is not what the run gives either. The message checked below starts with the run's error.
    std::ofstream(wrong.toStdString()) << R"({"pages": [{"size": [100, 100]}], "steps": 1,
        "expected": {"0": ["itemEvent_z 0 -> 1"]}, "expectedError": "x"})";
    const HostRun output = runKinetraHost({"-kinetra-simulate", wrong});
    EXPECT_EQ(output.status, 1);
    EXPECT_NE(output.err.find("Failed: " + wrong.toStdString() +
                              ": differs from the expected log: the run failed with \"Applying input events"),
              std::string::npos)
        << output.err;
}

} // namespace
} // namespace JXV::Host::test
