#pragma once

#include <Vistrel/ISharedPixmapProvider.h>
#include <Vistrel/VistrelExport.h>

#include <Core/IRegisteredObject.h>

#include <QPixmap>
#include <QString>

#include <map>
#include <memory>

namespace JXV::FileSystem {
class IPathFactory;
}

namespace JXV::uibase {

class SharedPixmap : public virtual ISharedPixmap
{
public:
    SharedPixmap(QString path, QPixmap pixmap);
    SharedPixmap(const SharedPixmap&) = delete;
    SharedPixmap& operator=(const SharedPixmap&) = delete;

    const QPixmap& pixmap() const override { return m_pixmap; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QPixmap m_pixmap;
};

// Each file is decoded once however many hold its pixmap; the cache never keeps a pixmap alive by
// itself. Must be created with shared ownership (the release functions hold it weakly).
class JXV_VISTREL_EXPORT SharedPixmapProvider : public virtual ISharedPixmapProvider,
                             public AbstractRegisteredObject,
                             public std::enable_shared_from_this<SharedPixmapProvider>
{
public:
    explicit SharedPixmapProvider(std::shared_ptr<FileSystem::IPathFactory> pathFactory);

    std::shared_ptr<ISharedPixmap> sharedPixmap(std::shared_ptr<const FileSystem::IPath> path) override;
    std::shared_ptr<ISharedPixmap> sharedPixmap(const QString& path) override;

    // Forgets the entry of a path: pixmaps handed out stay valid, the next request loads the file again.
    void eraseSharedPixmap(const QString& path);

protected:
    std::shared_ptr<ISharedPixmap> newImage(const QString& path);

private:
    std::shared_ptr<ISharedPixmap> newImageUnlessHeld(const QString& key);

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::map<QString, std::weak_ptr<SharedPixmap>> m_pixmaps;
};

} // namespace JXV::uibase
