#include "HostProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;

namespace {

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(HostRtf, WritesTheHtmlAndReportsTheVerticalAlignment)
{
    QTemporaryDir folder;
    const QString rtf = writeFile(folder, "note.rtf", R"({\rtf1\vertalc\b Caf\'e9\par})");
    const QString html = folder.filePath("note.html");

    const HostRun run = runHost({"-rtf", rtf, "-output", html});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Vertical alignment: center\n"), std::string::npos) << run.out;
    const QByteArray written = readAll(html);
    EXPECT_TRUE(written.startsWith("<!DOCTYPE HTML PUBLIC")) << written.left(100).toStdString();
    EXPECT_TRUE(written.endsWith("</html>"));
    // The RTF's code page read as such, written as UTF-8.
    EXPECT_TRUE(written.contains("Caf\xc3\xa9</span></p>")) << written.toStdString();

    const HostRun printed = runHost({"-rtf", rtf});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("</html>\nVertical alignment: center\n"), std::string::npos) << printed.out;
}

// A conversion that fails exits with 1; a file that cannot be RTF is bad input, 2.
TEST(HostRtf, FailuresAreReportedWithTheirExitCode)
{
    QTemporaryDir folder;
    const struct
    {
        QString file;
        int status;
        std::string message;
    } cases[] = {
        {writeFile(folder, "dropped-row.rtf", R"({\rtf1\trowd\cellx1000\row\pard after\par})"), 1, "No CellDefs!"},
        {writeFile(folder, "empty.rtf", ""), 2, "is empty"},
        {folder.filePath("missing.rtf"), 2, "Cannot read"},
    };
    for (const auto& [file, status, message] : cases) {
        SCOPED_TRACE(file.toStdString());
        const HostRun run = runHost({"-rtf", file});
        EXPECT_EQ(run.status, status);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    EXPECT_EQ(runHost({"-rtf"}).status, 2);
}

TEST(HostRtf, OpeningAnRtfFilePutsItsTextIntoTheSampleWorksheet)
{
    QTemporaryDir folder;
    const QString rtf = writeFile(folder, "Pasted.RTF", R"({\rtf1\vertal{\i Stripes} & dots\par})");
    const QString document = folder.filePath("worksheet.json");

    const HostRun run = runHost({"-open", rtf, "-output", document});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("aligned bottom) into a text item of the sample worksheet.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The document read back equals the saved one.\n"), std::string::npos) << run.out;
    const QByteArray saved = readAll(document);
    EXPECT_TRUE(saved.contains(">Stripes<span class=")) << saved.left(300).toStdString();
    EXPECT_TRUE(saved.contains("> & dots</span></span></p>")) << saved.left(300).toStdString();

    const HostRun described = runHost({"-open", document});
    EXPECT_EQ(described.status, 0) << described.err;
}
