// PathFactory, paths that read archives through their own cache instead of the process-wide one.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IPathFactory.h>

#include <memory>

namespace JXV::FileSystem {

class ArchiveCacheProvider;
class PathProvider;

class JXV_CORE_EXPORT PathFactory : public IPathFactory, public AbstractRegisteredObject
{
public:
    explicit PathFactory(std::shared_ptr<const PathProvider> provider);
    // Paths that read archives through their own cache instead of the process-wide one.
    PathFactory(std::shared_ptr<ArchiveCacheProvider> archives, std::shared_ptr<const PathProvider> provider);

    // Throws BaseException for a leading "$(Name)" that no provider knows.
    std::shared_ptr<IPath> createPath(const QString& text, int option = 0,
                                      const Variables& variables = {}) const override;
    std::optional<DeferredPath> deferPath(QString&& text, const DeferredPath* sameRead = nullptr) const override;
    std::shared_ptr<IPath> completePath(const DeferredPath& deferred) const override;

private:
    // The folder of the text's leading "$(Name)" (empty for a text without one); throws for a name
    // no provider knows. close gets the ")"'s index.
    static QString locationFolder(const QString& text, const std::shared_ptr<const PathProvider>& provider, int& close);
    // The text with its leading "$(Name)" replaced by folder.
    static QString resolvedText(const QString& text, const QString& folder, int close);

    std::weak_ptr<const PathProvider> m_provider;
    std::shared_ptr<ArchiveCacheProvider> m_archives;
};

} // namespace JXV::FileSystem
