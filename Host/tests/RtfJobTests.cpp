/*
 * Converts small RTF files through the host program and checks the HTML, the exit codes and the
 * messages, then opens RTF into a worksheet. The tests write their input into a temporary folder,
 * pass its path to runHost and judge the status, output and error text it returns. Files the host
 * wrote are read back from the same folder, which disappears with its QTemporaryDir at the end of
 * the test, so everything has to be read before then.
 */
#include "HostProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;

namespace {

// The path comes back even if the file could not be opened, so a failed write shows up in the host
// run that uses the path.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A file that is missing or unreadable gives empty bytes, so the content checks on the result fail
// instead of needing a check of their own.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(HostRtf, WritesTheHtmlAndReportsTheVerticalAlignment)
{
    QTemporaryDir folder;
    // The escape \'e9 is a single byte in the RTF, while the HTML must hold the two bytes C3 A9
    // for the same letter. The reported "center" comes from \vertalc.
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

    // Without -output the HTML itself goes to standard output, and the alignment line follows it
    // directly.
    const HostRun printed = runHost({"-rtf", rtf});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("</html>\nVertical alignment: center\n"), std::string::npos) << printed.out;
}

// A conversion that fails exits with 1; a file that cannot be RTF is bad input, 2.
TEST(HostRtf, FailuresAreReportedWithTheirExitCode)
{
    QTemporaryDir folder;
    // Building this table writes the files as a side effect. Only missing.rtf is never written,
    // because its case needs a path with nothing behind it.
    const struct
    {
        QString file;
        int status;
        // Part of the error text is enough, as it is searched for and not compared whole.
        std::string message;
    } cases[] = {
        {writeFile(folder, "dropped-row.rtf", R"({\rtf1\trowd\cellx1000\row\pard after\par})"), 1, "No CellDefs!"},
        {writeFile(folder, "empty.rtf", ""), 2, "is empty"},
        {folder.filePath("missing.rtf"), 2, "Cannot read"},
        // Read as far as it goes, a cut-short file would lose what was cut off without a word.
        {writeFile(folder, "trunc.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello {\b wor)"), 2,
         "Cannot read " + folder.filePath("trunc.rtf").toStdString()
             + ": it is cut short: the document's group never closes (2 groups are open where the file ends)"},
        {writeFile(folder, "unbal.rtf", R"({\rtf1 a\par{\i b}\par)"), 2, "(1 group is open where the file ends)"},
    };
    // The group counts can be traced by hand. In trunc.rtf the font table closes both of its
    // braces, leaving the document's group and the \b group open, which makes 2. In unbal.rtf the
    // \i group closes and only the document's group stays open, which makes 1.
    for (const auto& [file, status, message] : cases) {
        SCOPED_TRACE(file.toStdString());
        const HostRun run = runHost({"-rtf", file});
        EXPECT_EQ(run.status, status);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // Whatever was printed before the failure must end with a complete line.
        EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << run.out;
    }
    // Opened into a worksheet, the same.
    const HostRun opened = runHost({"-open", folder.filePath("trunc.rtf"), "-output", folder.filePath("out.json")});
    EXPECT_EQ(opened.status, 2);
    EXPECT_NE(opened.err.find("trunc.rtf: it is cut short"), std::string::npos) << opened.err;
    // A refused file must not leave a worksheet behind.
    EXPECT_FALSE(QFile::exists(folder.filePath("out.json")));
    // What follows the document's group is not part of it.
    const HostRun trailing = runHost({"-rtf", writeFile(folder, "trailing.rtf", "{\\rtf1 Body.\\par}\n@trailing")});
    EXPECT_EQ(trailing.status, 0) << trailing.err;
    EXPECT_EQ(trailing.out.find("trailing"), std::string::npos);
    // The option without a file name is bad input too.
    EXPECT_EQ(runHost({"-rtf"}).status, 2);
}

TEST(HostRtf, OpeningAnRtfFilePutsItsTextIntoTheSampleWorksheet)
{
    QTemporaryDir folder;
    // The upper-case extension checks that -open recognises RTF whatever the case of its ending.
    const QString rtf = writeFile(folder, "Pasted.RTF", R"({\rtf1\vertal{\i Stripes} & dots\par})");
    const QString document = folder.filePath("worksheet.json");

    const HostRun run = runHost({"-open", rtf, "-output", document});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("aligned bottom) into a text item of the sample worksheet.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The document read back equals the saved one.\n"), std::string::npos) << run.out;
    const QByteArray saved = readAll(document);
    // Italic text gets a span of its own, so "Stripes" and the plain rest are looked for
    // separately. The ampersand is expected as a bare character.
    EXPECT_TRUE(saved.contains(">Stripes<span class=")) << saved.left(300).toStdString();
    EXPECT_TRUE(saved.contains("> & dots</span></span></p>")) << saved.left(300).toStdString();

    // The saved worksheet must also open by itself in a second run, independent of the one that
    // wrote it.
    const HostRun described = runHost({"-open", document});
    EXPECT_EQ(described.status, 0) << described.err;
}
