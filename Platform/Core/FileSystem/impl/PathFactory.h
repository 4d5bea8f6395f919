#pragma once

#include <Core/FileSystem/IPathFactory.h>

#include <memory>

namespace JXV::FileSystem {

class ArchiveCacheProvider;
class PathProvider;

class PathFactory : public IPathFactory, public AbstractRegisteredObject
{
public:
    explicit PathFactory(std::shared_ptr<const PathProvider> provider);
    // Paths that read archives through their own cache instead of the process-wide one.
    PathFactory(std::shared_ptr<ArchiveCacheProvider> archives, std::shared_ptr<const PathProvider> provider);

    // Throws BaseException for a leading "$(Name)" that no provider knows.
    std::shared_ptr<IPath> createPath(const QString& text, int option = 0,
                                      const Variables& variables = {}) const override;

private:
    std::weak_ptr<const PathProvider> m_provider;
    std::shared_ptr<ArchiveCacheProvider> m_archives;
};

} // namespace JXV::FileSystem
