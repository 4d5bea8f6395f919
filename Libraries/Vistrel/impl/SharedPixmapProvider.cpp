/*
 * Hands out one decoded pixmap per path to however many holders ask for it. Both sharedPixmap()
 * overloads end in a string key, under which newImageUnlessHeld() looks for a pixmap still in use,
 * and newImage() loads the file on a miss. The map stores weak pointers, and the deleter of a
 * pixmap removes its entry.
 */
#include <Vistrel/impl/SharedPixmapProvider.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/IPathFactory.h>

#include <utility>

namespace JXV::uibase {

SharedPixmap::SharedPixmap(QString path, QPixmap pixmap)
    : m_path(std::move(path))
    , m_pixmap(std::move(pixmap))
{
}

SharedPixmapProvider::SharedPixmapProvider(std::shared_ptr<FileSystem::IPathFactory> pathFactory)
    : m_pathFactory(pathFactory)
{
}

std::shared_ptr<ISharedPixmap> SharedPixmapProvider::sharedPixmap(std::shared_ptr<const FileSystem::IPath> path)
{
    return newImageUnlessHeld(path->toString());
}

std::shared_ptr<ISharedPixmap> SharedPixmapProvider::newImageUnlessHeld(const QString& key)
{
    if (const auto found = m_pixmaps.find(key); found != m_pixmaps.end())
        if (auto held = found->second.lock())
            return held;
    return newImage(key);
}

std::shared_ptr<ISharedPixmap> SharedPixmapProvider::sharedPixmap(const QString& path)
{
    // With a factory the key is the text of the created path; without one it is the text as given.
    const auto factory = m_pathFactory.lock();
    if (!factory)
        return newImageUnlessHeld(path);
    return sharedPixmap(std::shared_ptr<const FileSystem::IPath>(factory->createPath(path, 0, {})));
}

void SharedPixmapProvider::eraseSharedPixmap(const QString& path)
{
    m_pixmaps.erase(path);
}

std::shared_ptr<ISharedPixmap> SharedPixmapProvider::newImage(const QString& path)
{
    // A pixmap can outlive the provider, in which case the deleter just frees it.
    const std::weak_ptr<SharedPixmapProvider> provider = weak_from_this();
    // The last holder's release takes the entry of the path out, whichever copy it names by then.
    std::shared_ptr<SharedPixmap> pixmap(new SharedPixmap(path, QPixmap(path)), [provider](SharedPixmap* released) {
        if (const auto self = provider.lock())
            self->m_pixmaps.erase(released->path());
        delete released;
    });
    m_pixmaps.try_emplace(path, pixmap);
    return pixmap;
}

} // namespace JXV::uibase
