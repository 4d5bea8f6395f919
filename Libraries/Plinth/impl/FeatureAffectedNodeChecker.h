#pragma once

#include <Plinth/IFeatureAffectedNodeChecker.h>
#include <Plinth/INodeChecker.h>
#include <Plinth/PlinthExport.h>

namespace JXV::worksheet::model {

// A feature with its node tests: a node is affected when one of the tests accepts it.
class JXV_PLINTH_EXPORT FeatureAffectedNodeChecker : public virtual IFeatureAffectedNodeChecker
{
public:
    // The feature is held weakly.
    FeatureAffectedNodeChecker(const std::shared_ptr<IFeature>& feature, const Version& version,
                               const NodeCheckerList& checkers);

    // The tests are asked in order; empty ones are skipped.
    bool isAffected(const std::shared_ptr<INode>& node) const override;
    std::shared_ptr<IFeature> requiredFeature() const override;
    const Version& requiredVersion() const override;

private:
    std::weak_ptr<IFeature> m_feature;
    Version m_version;
    NodeCheckerList m_checkers;
};

} // namespace JXV::worksheet::model
