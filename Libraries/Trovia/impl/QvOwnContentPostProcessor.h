#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentSource.h>

#include <Core/ILocalization.h>

#include <memory>

namespace JXV::trovia {

// Files the user's own contents without a category under the name of their folder ("My Pictures"
// under its translated name); the folder named like the product changes nothing.
class JXV_TROVIA_EXPORT QvOwnContentPostProcessor : public content::IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "QV_OWN_CONTENT_POSTPROCESSOR_ID";

    explicit QvOwnContentPostProcessor(const std::shared_ptr<ILocalization>& localization);

    void processContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents) override;

private:
    std::weak_ptr<ILocalization> m_localization;
};

} // namespace JXV::trovia
