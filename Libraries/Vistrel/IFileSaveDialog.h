// IFileSaveDialog, what a caller needs to configure and run a save dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace JXV::uibase {

// What a caller needs to configure and run a save dialog.
class IFileSaveDialog
{
public:
    virtual ~IFileSaveDialog() = default;

    // 1 when a usable path was chosen and may be written, else 0.
    virtual int exec() = 0;
    virtual QString selectedFilePath() = 0;
    virtual void setNameFilters(const QStringList& filters) = 0;
    virtual void setNameFilter(const QString& filter) = 0;
    virtual void selectNameFilter(const QString& filter) = 0;
    virtual void setDirectory(const QString& directory) = 0;
    virtual void selectFile(const QString& file) = 0;
};

} // namespace JXV::uibase
