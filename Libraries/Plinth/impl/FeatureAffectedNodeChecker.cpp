/*
 * Pairs a feature and its version with a list of node tests, so that a caller can ask first
 * whether a node needs the feature and then which version that implies.
 */
#include <Plinth/impl/FeatureAffectedNodeChecker.h>

#include <algorithm>

namespace JXV::worksheet::model {

FeatureAffectedNodeChecker::FeatureAffectedNodeChecker(const std::shared_ptr<IFeature>& feature,
                                                       const Version& version, const NodeCheckerList& checkers)
    : m_feature(feature), m_version(version), m_checkers(checkers)
{
}

bool FeatureAffectedNodeChecker::isAffected(const std::shared_ptr<INode>& node) const
{
    return std::any_of(m_checkers.begin(), m_checkers.end(),
                       [&node](const auto& checker) { return checker && checker->check(node); });
}

std::shared_ptr<IFeature> FeatureAffectedNodeChecker::requiredFeature() const
{
    // Gives null once the feature is gone; the version stays available because it is stored here
    // by value.
    return m_feature.lock();
}

const Version& FeatureAffectedNodeChecker::requiredVersion() const
{
    return m_version;
}

} // namespace JXV::worksheet::model
