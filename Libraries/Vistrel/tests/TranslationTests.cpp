/*
 * Runs lupdate over five message sources and compares the texts it finds with a checked-in list.
 * lupdate writes a .ts file into a temporary folder, extractedTexts() flattens that XML into one
 * row per text, and the rows are compared in both directions. A changed, added or moved text
 * therefore needs the same change in the list.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace JXV::uibase::test {
namespace {

// Every text of the message layer as lupdate finds it: "context<TAB>numerus|plain<TAB>source", sorted.
QStringList extractedTexts(const QString& tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows;
    QXmlStreamReader xml(&file);
    QString context;
    bool numerus = false;
    // atEnd() also turns true on an XML error, so a damaged file ends the loop with the rows read
    // so far.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Context and numerus flag are remembered until the source text that follows them
        // completes a row. Backslashes are doubled before line feeds become \n; the other way
        // round, the new backslashes would be doubled too. Each text thus stays on one line.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            numerus = xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
        else if (xml.name() == QLatin1String("source"))
            rows << context + '\t' + (numerus ? QStringLiteral("numerus") : QStringLiteral("plain")) + '\t' +
                        xml.readElementText().replace('\\', QStringLiteral("\\\\")).replace('\n', QStringLiteral("\\n"));
    }
    rows.sort();
    return rows;
}

TEST(TranslationTest, LupdateFindsEveryMessageTextInItsContext)
{
    const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    ASSERT_FALSE(lupdate.isEmpty()) << "lupdate (Debian qttools5-dev-tools) is needed";
    const QDir source(QStringLiteral(VISTREL_SOURCE_DIR));
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("messages.ts"));
    QStringList arguments{QStringLiteral("-I"), QDir(source.filePath(QStringLiteral(".."))).absolutePath(),
                          QStringLiteral("-locations"), QStringLiteral("none")};
    for (const char* name : {"ErrorMessageHandler.cpp", "InfoBannerWidget.cpp", "MessageBox.cpp",
                             "NotificationTableModel.cpp", "WarningBarWidget.cpp"})
        arguments << source.filePath(QStringLiteral("impl/") + QLatin1String(name));
    arguments << QStringLiteral("-ts") << ts;
    QProcess process;
    process.start(lupdate, arguments);
    // -1 waits without a time limit. The result is false if lupdate could not start, and then
    // there is no exit code to check.
    ASSERT_TRUE(process.waitForFinished(-1));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    QFile golden(source.filePath(QStringLiteral("tests/data/MessageTexts.tsv")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skipping empty parts drops the one after the file's last line feed.
    const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList found = extractedTexts(ts);
    // Two passes tell lost texts from new ones; order and repeated rows make no difference.
    for (const QString& row : expected)
        EXPECT_TRUE(found.contains(row)) << "missing: " << row.toStdString();
    for (const QString& row : found)
        EXPECT_TRUE(expected.contains(row)) << "not expected: " << row.toStdString();
}

} // namespace
} // namespace JXV::uibase::test
