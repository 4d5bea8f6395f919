#pragma once

#include <Plinth/IFeatureAffectedNodeChecker.h>
#include <Plinth/IFeatureVersionExtractor.h>
#include <Plinth/INodeCheckerFactory.h>
#include <Plinth/PlinthExport.h>

#include <Content/IContentFactory.h>
#include <Content/IContentRefProvider.h>
#include <Core/IFeatureRegistry.h>
#include <Core/IRegisteredObject.h>
#include <Trovia/IAssetPackageManager.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// Computes the lowest application version that can open a document: "2013.1", raised by the content
// that names a version (its own, its asset package's minimum, or that of the user's own sounds) and
// by every feature whose node checkers accept a node of the tree. The features are read once, when
// the extractor is built.
class JXV_PLINTH_EXPORT FeatureVersionExtractor : public AbstractRegisteredObject,
                                                  public virtual IFeatureVersionExtractor
{
public:
    using CheckerList = std::vector<std::shared_ptr<IFeatureAffectedNodeChecker>>;

    // The feature registry and the checker factory are used here only; the other two are held weakly.
    FeatureVersionExtractor(const std::shared_ptr<IFeatureRegistry>& featureRegistry,
                            const std::shared_ptr<INodeCheckerFactory>& nodeCheckerFactory,
                            const std::shared_ptr<trovia::IAssetPackageManager>& assetPackageManager,
                            const std::shared_ptr<content::IContentFactory>& audioContentFactory);
    ~FeatureVersionExtractor() override;

    Version getRequiredVersion(const std::shared_ptr<INode>& node) const override;
    FeatureSet getAllRequiredFeatures(const std::shared_ptr<INode>& node) const override;

    // Raises result by the content rules.
    void checkContent(const content::ContentRefList& references, const content::ContentWrapperList& wrappers,
                      Version& result) const;
    // Raises result by the pending features, walking the tree depth first in child order; a feature
    // leaves pending once it raised result or can no longer raise it.
    void checkNode(const std::shared_ptr<INode>& node, Version& result, CheckerList& pending) const;

private:
    std::weak_ptr<trovia::IAssetPackageManager> m_assetPackageManager;
    std::weak_ptr<content::IContentFactory> m_audioContentFactory;
    CheckerList m_featureCheckers;
    Version m_audioUserContentVersion;
};

} // namespace JXV::worksheet::model
