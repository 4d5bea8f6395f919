#pragma once

#include <Content/ContentExport.h>
#include <Content/IContentFactory.h>
#include <Core/IObjectRegistry.h>

#include <string>
#include <vector>

namespace JXV::content {

// Every kind of content at once ("GENERIC_CONTENT_FACTORY_ID"): each question goes to the kind
// factories in their order, and the first that handles the file answers. The kind factories are
// looked up in the registry at each call, so one registered after this factory still takes part
// and one that is gone is skipped.
class JXV_CONTENT_EXPORT GenericContentFactory : public IContentFactory, public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "GENERIC_CONTENT_FACTORY_ID";

    // The kinds the user's own content is made of, pictures and sounds: every caller of the generic
    // factory turns files into user content.
    static const std::vector<std::string>& defaultFactoryIds();

    GenericContentFactory(std::weak_ptr<IObjectRegistry> registry, std::vector<std::string> factoryIds);

    std::string contentType(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override;
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>& path, bool strict) const override;
    std::shared_ptr<IContent> createContent(const std::shared_ptr<FileSystem::IPath>& path,
                                            const std::shared_ptr<FileSystem::IPath>& previewPath, bool flag,
                                            const std::string& contentType) const override;
    bool createContent(ContentList& contents, const std::shared_ptr<FileSystem::IPath>& path,
                       const std::shared_ptr<FileSystem::IPath>& previewPath) const override;

private:
    std::vector<std::shared_ptr<IContentFactory>> factories() const;

    std::weak_ptr<IObjectRegistry> m_registry;
    std::vector<std::string> m_factoryIds;
};

} // namespace JXV::content
