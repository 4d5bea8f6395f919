/*
 * Drives FileSaveDialog through its own widgets and checks the exec() result, the path it ends
 * with and the overwrite question. Because exec() blocks, runDialog queues the typing and the
 * button press beforehand, and a polling timer answers the message box that opens on top. The
 * tests share a temporary folder fixture, so an overwrite question depends on whether the test has
 * created the file first. The last test needs no dialog and calls the static suffix check
 * directly.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/impl/FileSaveDialog.h>

#include <Core/LogCapture.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

// The order of the patterns matters: a bare name gets the suffix of the first one, so "photo"
// becomes "photo.png" and not "photo.jpg".
const QString imagesFilter = QStringLiteral("Images (*.png *.jpg)");
const QString allFilesFilter = QStringLiteral("All files (*)");

// Types the name into the dialog's own file-name field and presses its Save (or Cancel) button once
// the dialog runs; an overwrite question that comes up is answered with the given button.
int runDialog(FileSaveDialog& dialog, const QString& name, QDialogButtonBox::StandardButton press,
              QMessageBox::StandardButton answer = QMessageBox::NoButton, int* questions = nullptr)
{
    // A zero timer fires once exec() has started its event loop. With the dialog as context
    // object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, name, press] {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(box, nullptr);
        edit->setText(name);
        // Any value other than Cancel presses Save.
        QPushButton* button = box->button(press == QDialogButtonBox::Cancel ? QDialogButtonBox::Cancel
                                                                            : QDialogButtonBox::Save);
        ASSERT_NE(button, nullptr);
        button->click();
    });
    // Clicking Save does not return while an overwrite question is open, so the answer has to come
    // from a separate timer that runs in the question's nested event loop.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // While no question is open, the active modal widget is the file dialog itself, the cast
        // gives null and the timer tries again 10 ms later.
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question)
            return;
        if (questions)
            ++*questions;
        EXPECT_NE(question->button(QMessageBox::No), nullptr);
        question->button(answer)->click();
    });
    // With the default NoButton nobody answers, so the caller must either use a name that raises
    // no question or bring its own timer, as OverwriteQuestionEscapesThePath does.
    if (answer != QMessageBox::NoButton)
        answerer.start();
    return dialog.exec();
}

class FileSaveDialogTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so files created in one test do not raise
    // overwrite questions in another. The folder is deleted with the fixture.
    QTemporaryDir m_folder;
};

TEST_F(FileSaveDialogTest, SuffixIsCompletedFromTheSelectedFilter)
{
    struct Case
    {
        QString filter;
        QString typed;
        QString saved;
    };
    // A suffix that matches a pattern is kept as typed, including its case. Anything else gets
    // ".png" appended, never substituted: "photo.gif" becomes "photo.gif.png", and the trailing
    // dot of "report." stays, giving "report..png". The all-files filter names no suffix, so
    // nothing is added.
    const std::vector<Case> cases = {
        {imagesFilter, "photo", "photo.png"},
        {imagesFilter, "photo.JPG", "photo.JPG"},
        {imagesFilter, "photo.gif", "photo.gif.png"},
        {imagesFilter, "report.", "report..png"},
        // A typed suffix that is only part of a pattern is no match.
        {imagesFilter, "photo.pn", "photo.pn.png"},
        {imagesFilter, "photo.p", "photo.p.png"},
        {allFilesFilter, "notes", "notes"},
        {allFilesFilter, "notes.txt", "notes.txt"},
    };
    for (const auto& [filter, typed, saved] : cases) {
        FileSaveDialog dialog(nullptr, QStringLiteral("Save"), m_folder.path(), filter);
        EXPECT_EQ(runDialog(dialog, typed, QDialogButtonBox::Save), 1) << typed.toStdString();
        EXPECT_EQ(dialog.selectedFilePath(), m_folder.filePath(saved)) << typed.toStdString();
    }
}

TEST_F(FileSaveDialogTest, ExistingFileAnsweredNoIsRefusedAndKeepsTheCompletedPath)
{
    // The file carries the completed name while the test types "photo", so the question comes up
    // only if the suffix is added before the existence check.
    QFile existing(m_folder.filePath(QStringLiteral("photo.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // Must exist before the dialog runs, so that the refusal message is captured.
    LogCapture capture;
    int questions = 0;
    FileSaveDialog dialog(nullptr, QStringLiteral("Save"), m_folder.path(), imagesFilter);
    EXPECT_EQ(runDialog(dialog, QStringLiteral("photo"), QDialogButtonBox::Save, QMessageBox::No, &questions), 0);
    EXPECT_EQ(questions, 1);
    // After a No the path is already the completed one although the result is 0, so callers must
    // go by the result and not by a non-empty path.
    EXPECT_EQ(dialog.selectedFilePath(), m_folder.filePath(QStringLiteral("photo.png")));
    EXPECT_NE(test::logText(capture).find("User has chosen not to overwrite existing file"), std::string::npos);

    // The file is still there, so the same name raises the question again, and Yes accepts it.
    FileSaveDialog again(nullptr, QStringLiteral("Save"), m_folder.path(), imagesFilter);
    EXPECT_EQ(runDialog(again, QStringLiteral("photo"), QDialogButtonBox::Save, QMessageBox::Yes), 1);
}

TEST_F(FileSaveDialogTest, OverwriteQuestionEscapesThePath)
{
    const QString name = QStringLiteral("<b>a&b.png");
    QFile existing(m_folder.filePath(name));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    FileSaveDialog dialog(nullptr, QStringLiteral("Save"), m_folder.path(), imagesFilter);
    QString asked;
    // This timer stands in for the one in runDialog, which would close the question before its
    // text could be read. No answer is passed below, so the two do not compete.
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = question->text();
            question->button(QMessageBox::No)->click();
        }
    });
    reader.start();
    runDialog(dialog, name, QDialogButtonBox::Save);
    // Only the name's own characters are escaped; the <br> after the sentence stays real markup
    // for the rich-text message box.
    EXPECT_TRUE(asked.contains(QStringLiteral("&lt;b&gt;a&amp;b.png already exists.<br>"))) << asked.toStdString();
}

TEST_F(FileSaveDialogTest, CancelKeepsTheEarlierPath)
{
    FileSaveDialog dialog(nullptr, QStringLiteral("Save"), m_folder.path(), imagesFilter);
    // Cancel must leave this path alone even though another name has been typed, unlike a refused
    // overwrite, which replaces it.
    dialog.setActualFilePath(QStringLiteral("/earlier/path.png"));
    EXPECT_EQ(runDialog(dialog, QStringLiteral("photo"), QDialogButtonBox::Cancel), 0);
    EXPECT_EQ(dialog.selectedFilePath(), QStringLiteral("/earlier/path.png"));
}

TEST_F(FileSaveDialogTest, NullDirectoryOpensTheDocumentsFolderAndEmptyIsLeftToQt)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder may be absent on a test machine, and the dialog can only open in a directory that
    // exists.
    ASSERT_TRUE(QDir().mkpath(documents));
    FileSaveDialog nullDirectory(nullptr, QStringLiteral("Save"), QString(), imagesFilter);
    EXPECT_EQ(nullDirectory.directory().absolutePath(), QDir(documents).absolutePath());
    EXPECT_EQ(nullDirectory.acceptMode(), QFileDialog::AcceptSave);
    // Qt's own overwrite question is switched off, which leaves the dialog's question as the
    // single one counted above.
    EXPECT_TRUE(nullDirectory.testOption(QFileDialog::DontConfirmOverwrite));

    // This string is empty but not null, and the dialog treats the two differently. A plain
    // QFileDialog with the same arguments supplies the expected directory, so none is hard-coded.
    FileSaveDialog empty(nullptr, QStringLiteral("Save"), QStringLiteral(""), imagesFilter);
    QFileDialog plain(nullptr, QStringLiteral("Save"), QStringLiteral(""), imagesFilter);
    EXPECT_EQ(empty.directory().absolutePath(), plain.directory().absolutePath());
}

TEST(FileSaveDialogSuffixTest, PatternsMatchAsAWholeIgnoringCase)
{
    struct Case
    {
        QString filter;
        QString suffix;
        bool found;
    };
    // The suffix must equal a whole pattern after its star: ".pn" is too short, ".jpgx" too long,
    // and ".tar.gz" counts as one suffix. A bare star names no suffix, so ".txt" is not found
    // there. The last filter puts 100000 stars before the parenthesis, and its pattern must still
    // be found.
    const std::vector<Case> cases = {
        {imagesFilter, ".png", true},   {imagesFilter, ".JPG", true},  {imagesFilter, ".pn", false},
        {imagesFilter, ".jpgx", false}, {allFilesFilter, ".txt", false},
        {QStringLiteral("Archives (*.tar.gz)"), ".tar.gz", true},
        {QString(100000, QLatin1Char('*')) + QStringLiteral("(*.png)"), ".png", true},
    };
    for (const auto& [filter, suffix, found] : cases)
        EXPECT_EQ(FileSaveDialog::filterHasSuffix(filter, suffix), found) << suffix.toStdString();
}

} // namespace
} // namespace JXV::uibase
