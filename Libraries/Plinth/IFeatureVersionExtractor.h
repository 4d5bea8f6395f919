// IFeatureVersionExtractor ("FEATURE_VERSION_EXTRACTOR"), the lowest version that can open a document.
#pragma once

#include <Plinth/INode.h>

#include <Core/IFeatureRegistry.h>
#include <Core/IRegisteredObject.h>
#include <Core/Version.h>

#include <memory>
#include <set>

namespace JXV::worksheet::model {

// The lowest application version that can open a document ("FEATURE_VERSION_EXTRACTOR").
class IFeatureVersionExtractor : public virtual IRegisteredObject
{
public:
    using FeatureSet = std::set<std::shared_ptr<IFeature>>;

    ~IFeatureVersionExtractor() override = default;

    // For the tree under node, normally the document node.
    virtual Version getRequiredVersion(const std::shared_ptr<INode>& node) const = 0;
    // Always empty: features are not collected.
    virtual FeatureSet getAllRequiredFeatures(const std::shared_ptr<INode>& node) const = 0;
};

} // namespace JXV::worksheet::model
