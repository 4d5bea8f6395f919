// IFeatureAffectedNodeChecker, whether a node uses one feature and the version the feature needs.
#pragma once

#include <Plinth/INode.h>

#include <Core/IFeatureRegistry.h>
#include <Core/Version.h>

#include <memory>

namespace JXV::worksheet::model {

// Tells whether a node uses one feature, and which application version the feature needs.
class IFeatureAffectedNodeChecker
{
public:
    virtual ~IFeatureAffectedNodeChecker() = default;

    virtual bool isAffected(const std::shared_ptr<INode>& node) const = 0;
    // Empty once the feature is gone.
    virtual std::shared_ptr<IFeature> requiredFeature() const = 0;
    virtual const Version& requiredVersion() const = 0;
};

} // namespace JXV::worksheet::model
