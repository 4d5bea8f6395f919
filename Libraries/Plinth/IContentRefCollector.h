// IContentRefCollector, which counts the content references of a node's subtree and reports each once.
#pragma once

#include <Content/IContentRefProvider.h>

#include <memory>

namespace JXV::worksheet::model {

// Counts the content references of a node's subtree, gathered from its sources (the node's own
// content and its children), and reports each reference once, while at least one source uses it.
class IContentRefCollector : public virtual content::IContentRefProvider
{
public:
    ~IContentRefCollector() override = default;

    // A provider is counted once however often it is added.
    virtual void addRefProvider(const std::shared_ptr<content::IContentRefProvider>& provider) = 0;
    virtual void removeRefProvider(const std::shared_ptr<content::IContentRefProvider>& provider) = 0;
};

} // namespace JXV::worksheet::model
