/*
 * Shows a save dialog, completes the chosen name with a suffix from the selected filter and asks
 * before an existing file is replaced. exec() runs the dialog and passes an accepted selection to
 * handleUserSelection, whose 1 or 0 becomes the result. The final path is kept in m_actualFilePath
 * and read through selectedFilePath(). Callers have to check the result first, since a path is
 * also stored when the user declines to overwrite.
 */
#include "FileSaveDialog.h"

#include <Vistrel/InfoLog.h>

#include <Vistrel/Utils.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>

namespace JXV::uibase {

FileSaveDialog::FileSaveDialog(QWidget* parent, QString caption, QString directory, QString filter)
    : QFileDialog(parent, caption, directory, filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The dialog asks itself, about the completed path.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    // Only a null string selects the documents folder; an empty but non-null one is left to
    // QFileDialog.
    if (directory.isNull())
        setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

int FileSaveDialog::exec()
{
    const int result = QDialog::exec();
    if (result != QDialog::Accepted)
        return result;
    return handleUserSelection();
}

bool FileSaveDialog::filterHasSuffix(const QString& filter, const QString& typedSuffix)
{
    // From "Images (*.png *.jpg)" this captures ".png" and ".jpg"; "*.*" gives no match, as a star
    // may not follow the dot.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s()*]+)"));
    auto matches = pattern.globalMatch(filter);
    while (matches.hasNext()) {
        if (matches.next().captured(1).compare(typedSuffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int FileSaveDialog::handleUserSelection()
{
    const QStringList chosen = selectedFiles();
    QString path = chosen.isEmpty() ? QString() : chosen.first();
    m_actualFilePath = path;
    if (path.isEmpty())
        return 0;
    // Equal paths mean that no file name was chosen.
    if (path == directory().absolutePath())
        return 0;

    // "/x/report.v2" yields ".v2". If the filter lists only "*.pdf", that counts as part of the
    // name and the filter's suffix is appended.
    const QStringList parts = path.split(QLatin1Char('.'), Qt::SkipEmptyParts, Qt::CaseSensitive);
    const QString typedSuffix = parts.size() >= 2 ? QLatin1Char('.') + parts.last() : QString();
    const QString filter = selectedNameFilter();
    if (typedSuffix.isEmpty() || !filterHasSuffix(filter, typedSuffix)) {
        const QString suffix = utils::firstSuffixFromFileFilterString(filter);
        if (!suffix.isEmpty()) {
            path += QLatin1Char('.') + suffix;
            // askForOverwrite reads this member, so it is updated before the question.
            m_actualFilePath = path;
        }
    }

    if (!QFileInfo::exists(path))
        return 1;
    if (askForOverwrite() == QMessageBox::Yes)
        return 1;
    VISTREL_INFO("User has chosen not to overwrite existing file");
    return 0;
}

int FileSaveDialog::askForOverwrite()
{
    const QString text = tr("%1 already exists.<br>Do you want to replace it?")
                             .arg(selectedFilePath().toHtmlEscaped(), 0, QLatin1Char(' '));
    return QMessageBox::warning(parentWidget(), tr("Confirm Overwrite"), text, QMessageBox::Yes, QMessageBox::No);
}

QString FileSaveDialog::selectedFilePath()
{
    return m_actualFilePath;
}

void FileSaveDialog::setActualFilePath(const QString& path)
{
    m_actualFilePath = path;
}

void FileSaveDialog::setNameFilters(const QStringList& filters)
{
    // The qualifier reaches Qt's method; without it this one would call itself.
    QFileDialog::setNameFilters(filters);
}

void FileSaveDialog::setNameFilter(const QString& filter)
{
    QFileDialog::setNameFilter(filter);
}

void FileSaveDialog::selectNameFilter(const QString& filter)
{
    QFileDialog::selectNameFilter(filter);
}

void FileSaveDialog::setDirectory(const QString& directory)
{
    QFileDialog::setDirectory(directory);
}

void FileSaveDialog::selectFile(const QString& file)
{
    QFileDialog::selectFile(file);
}

} // namespace JXV::uibase
