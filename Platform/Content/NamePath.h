// NamePath, the path of a content known only by its file name (a description, bytes held in memory).
#pragma once

#include <Core/FileSystem/IPath.h>

#include <QFileInfo>

namespace JXV::content {

// The path of a content known only by its file name (a description, bytes held in memory): it
// names no place, so every file operation refuses.
class NamePath : public FileSystem::IPath
{
public:
    explicit NamePath(QString name) : m_name(std::move(name)) {}

    std::shared_ptr<IPath> child(const QString&) const override { return nullptr; }
    std::shared_ptr<IPath> parent() const override { return nullptr; }
    bool exists() const override { return false; }
    bool isFile() const override { return false; }
    bool isFolder() const override { return false; }
    bool isEmpty() const override { return m_name.isEmpty(); }
    bool createFolder() const override { return false; }
    QString toString() const override { return m_name; }
    QString absolutePath() const override { return m_name; }
    QString unresolvedPath() const override { return m_name; }
    QString name() const override { return m_name; }
    QString baseName() const override { return QFileInfo(m_name).completeBaseName(); }
    QString suffix() const override { return QFileInfo(m_name).suffix(); }
    bool liesInNamedLocation(const QString&) const override { return false; }
    bool hasTag(const QString&) const override { return false; }
    bool liesInside(const IPath&) const override { return false; }
    bool isOnline() const override { return false; }
    std::int64_t size() const override { return 0; }
    std::vector<std::shared_ptr<IPath>> entries(bool) const override { return {}; }
    std::shared_ptr<QByteArray> readAll(std::int64_t, const QString&) const override { return nullptr; }
    bool write(const QByteArray&) const override { return false; }
    bool remove() const override { return false; }

private:
    QString m_name;
};

} // namespace JXV::content
