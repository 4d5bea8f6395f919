// ISharedPixmapProvider ("UI_SHARED_PIXMAP_PROVIDER"), which hands out the pixmap of an image file.
#pragma once

#include <Vistrel/ISharedPixmap.h>

#include <Core/IRegisteredObject.h>

#include <QString>

#include <memory>

namespace JXV::FileSystem {
class IPath;
}

namespace JXV::uibase {

// Hands out the pixmap of an image file, loading the file only while nobody holds its pixmap
// ("UI_SHARED_PIXMAP_PROVIDER"). An unreadable file gives a null pixmap; never an empty pointer.
class ISharedPixmapProvider : public virtual IRegisteredObject
{
public:
    ~ISharedPixmapProvider() override = default;

    virtual std::shared_ptr<ISharedPixmap> sharedPixmap(std::shared_ptr<const FileSystem::IPath> path) = 0;
    // The text is made a path first ("$(…)" named paths resolved); the path's text is the cache key.
    virtual std::shared_ptr<ISharedPixmap> sharedPixmap(const QString& path) = 0;
};

} // namespace JXV::uibase
