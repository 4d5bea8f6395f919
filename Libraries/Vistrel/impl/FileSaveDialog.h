#pragma once

#include <Vistrel/IFileSaveDialog.h>
#include <Vistrel/VistrelExport.h>

#include <QFileDialog>

namespace JXV::uibase {

// A save dialog that completes the file suffix from the selected name filter and asks before an
// existing file is replaced; selectedFilePath() is the completed path.
class JXV_VISTREL_EXPORT FileSaveDialog : public QFileDialog, public virtual IFileSaveDialog
{
    Q_OBJECT

public:
    // A null directory opens the user's documents folder.
    FileSaveDialog(QWidget* parent, QString caption, QString directory, QString filter);

    int exec() override;
    int handleUserSelection();
    int askForOverwrite();
    QString selectedFilePath() override;
    void setActualFilePath(const QString& path);

    void setNameFilters(const QStringList& filters) override;
    void setNameFilter(const QString& filter) override;
    void selectNameFilter(const QString& filter) override;
    void setDirectory(const QString& directory) override;
    void selectFile(const QString& file) override;

    // Whether the typed suffix (".ext") is one of the filter's "*.ext" patterns, ignoring case.
    static bool filterHasSuffix(const QString& filter, const QString& typedSuffix);

private:
    QString m_actualFilePath;
};

} // namespace JXV::uibase
