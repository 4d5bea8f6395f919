/*
 * Registers do-nothing implementations of two package services, so that a lookup by either id
 * finds an object. registerPackageService picks the class by comparing the id and registers a new
 * instance on each matching call.
 */
#include "PackageServices.h"

#include <Content/AbstractContentSource.h>
#include <Content/IContentFactory.h>

namespace JXV::Host {

namespace {

// Reports every path as undefined content and as one it cannot create content from, whatever the
// file holds.
class StoryContentFactoryStandIn : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    std::string contentType(const std::shared_ptr<FileSystem::IPath>&, bool) const override
    {
        return content::UNDEFINED_CONTENT_TYPE;
    }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return false; }
};

// Leaves the content list it is given exactly as it was.
class ContentPostProcessorStandIn : public content::IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    void processContent(const std::shared_ptr<FileSystem::IPath>&, content::ContentList&) override {}
};

} // namespace

bool registerPackageService(const std::string& id, IObjectRegistry& registry)
{
    if (id == "QV_STORY_CONTENT_FACTORY_ID")
        registry.addRegisteredObject(id, std::make_shared<StoryContentFactoryStandIn>());
    else if (id == "QV_CONTENT_POSTPROCESSOR_ID")
        registry.addRegisteredObject(id, std::make_shared<ContentPostProcessorStandIn>());
    else
        return false;
    return true;
}

} // namespace JXV::Host
