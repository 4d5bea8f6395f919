/*
 * Works out a minimum version in two stages. The constructor turns the registry's condition-based
 * features into checkers paired with versions, and keeps the version of the user audio feature
 * apart for the content rules. getRequiredVersion then passes one running result through
 * checkContent and checkNode, both of which replace it only by a higher version. Content goes
 * first, so features it already covers are dropped before a node is tested for them. The tree pass
 * consumes a copy of the checker list, which leaves the extractor unchanged between calls.
 */
#include <Plinth/impl/FeatureVersionExtractor.h>

#include <Plinth/IContentWrapper.h>
#include <Plinth/impl/FeatureAffectedNodeChecker.h>

#include <Content/IContent.h>
#include <Core/BaseException.h>

#include <set>

namespace JXV::worksheet::model {

namespace {

const char* const kFeatureVersionExtractorSource = "Libraries/Plinth/impl/FeatureVersionExtractor.cpp";

// Keeps the higher of the two versions in result; an equal or lower one leaves it untouched.
void raise(Version& result, const Version& version)
{
    if (result < version)
        result = version;
}

// The version a content names; empty when none.
Version featureVersionOf(const std::shared_ptr<content::IContentRef>& reference)
{
    const auto content = reference ? reference->content() : nullptr;
    return content ? Version(content->featureVersion()) : Version();
}

bool isUsable(const std::shared_ptr<content::IContentRef>& reference)
{
    return reference && reference->isAvailable();
}

} // namespace

FeatureVersionExtractor::FeatureVersionExtractor(const std::shared_ptr<IFeatureRegistry>& featureRegistry,
                                                 const std::shared_ptr<INodeCheckerFactory>& nodeCheckerFactory,
                                                 const std::shared_ptr<trovia::IAssetPackageManager>& assetPackageManager,
                                                 const std::shared_ptr<content::IContentFactory>& audioContentFactory)
    : m_assetPackageManager(assetPackageManager), m_audioContentFactory(audioContentFactory)
{
    // Without a registry there are no feature checkers and the user audio version stays empty, so
    // only content can raise the result.
    if (!featureRegistry)
        return;
    for (const std::string& id : featureRegistry->featureIds()) {
        // Features of another kind are passed over completely, including the user audio test at
        // the end of the loop body.
        const auto feature = std::dynamic_pointer_cast<IConditionBasedFeature>(featureRegistry->feature(id));
        if (!feature)
            continue;
        const QList<QJsonObject> descriptions = feature->nodeCheckerDescriptions();
        const Version& version = feature->requiredVersion();
        // A feature lacking descriptions or a version gets no checker, but still reaches the audio
        // test below.
        if (!descriptions.isEmpty() && !version.isEmpty()) {
            NodeCheckerList checkers;
            for (const QJsonObject& description : descriptions) {
                // One description that cannot be built costs a warning, not the feature: the
                // remaining checkers still stand for it, and since any one of them suffices, the
                // feature is then found in fewer cases.
                if (auto checker = nodeCheckerFactory ? nodeCheckerFactory->create(description) : nullptr)
                    checkers.push_back(std::move(checker));
                else
                    warnAt(kFeatureVersionExtractorSource, "122", "FeatureVersionExtractor",
                           "Unable to create atomic checker for feature '" + id + "'");
            }
            if (checkers.empty())
                warnAt(kFeatureVersionExtractorSource, "126", "FeatureVersionExtractor",
                       "Unable to create checker for feature '" + id + "' - no atomic checkers available");
            else
                m_featureCheckers.push_back(std::make_shared<FeatureAffectedNodeChecker>(feature, version, checkers));
        }
        // Recorded whether or not a checker was made, because checkContent applies this version by
        // looking at paths instead of nodes.
        if (id == content::AUDIO_USER_CONTENT_FEATURE)
            m_audioUserContentVersion = version;
    }
}

FeatureVersionExtractor::~FeatureVersionExtractor() = default;

Version FeatureVersionExtractor::getRequiredVersion(const std::shared_ptr<INode>& node) const
{
    // The floor of every answer, and the whole answer for a null node.
    Version result(QStringLiteral("2013.1"));
    if (!node)
        return result;
    if (const auto provider = node->contentRefProvider())
        checkContent(provider->contentRefs(), provider->contentWrappers(), result);
    // checkNode erases entries as it goes, so it must work on a copy of the member list.
    CheckerList pending = m_featureCheckers;
    checkNode(node, result, pending);
    return result;
}

IFeatureVersionExtractor::FeatureSet FeatureVersionExtractor::getAllRequiredFeatures(const std::shared_ptr<INode>&) const
{
    return {};
}

// Settles each reference by the first rule that fits: its own version, then its asset package,
// then user audio. Package references are only collected in the first loop and resolved together
// afterwards.
void FeatureVersionExtractor::checkContent(const content::ContentRefList& references,
                                           const content::ContentWrapperList& wrappers, Version& result) const
{
    // Both services are locked once for the whole call; if one has gone, its rule is skipped and
    // the others still apply.
    const auto packageManager = m_assetPackageManager.lock();
    const auto audioFactory = m_audioContentFactory.lock();

    content::ContentRefList packageReferences;
    for (const auto& reference : references) {
        if (!reference)
            continue;
        const Version own = featureVersionOf(reference);
        if (!own.isEmpty()) {
            raise(result, own);
            continue;
        }
        const auto path = reference->path();
        if (!path)
            continue;
        if (path->liesInNamedLocation(QStringLiteral("$(AssetPackages)"))) {
            packageReferences.push_back(reference);
            continue;
        }
        bool needsAudioCheck = false;
        // The audio question is asked only when its answer could matter. With a user audio version
        // of 2014.1, a result of 2013.1 leads to the tag test, while a result of 2015.1 skips it.
        if (result.isEmpty())
            needsAudioCheck = true;
        else if (!m_audioUserContentVersion.isEmpty() && result < m_audioUserContentVersion)
            needsAudioCheck = path->hasTag(QStringLiteral("USER"));
        if (needsAudioCheck && audioFactory && audioFactory->contentType(path, false) == content::AUDIO_CONTENT_TYPE)
            raise(result, m_audioUserContentVersion);
    }
    if (packageReferences.empty())
        return;

    // Wrappers whose own content cannot be used stand in with their fallback's version.
    std::vector<const IContentWrapper*> fallbackWrappers;
    // The raw pointers stay valid because the caller's wrapper list owns the wrappers throughout
    // this call.
    for (const auto& wrapper : wrappers)
        if (wrapper && !isUsable(wrapper->originalContentRef()) && wrapper->fallbackContentRef())
            fallbackWrappers.push_back(wrapper.get());

    // A set, so that several references into one package cause a single lookup.
    std::set<int> packageNumbers;
    for (const auto& reference : packageReferences) {
        const IContentWrapper* standIn = nullptr;
        for (const IContentWrapper* wrapper : fallbackWrappers)
            if (reference->isEqual(wrapper->originalContentRef())) {
                standIn = wrapper;
                break;
            }
        if (standIn) {
            const Version fallback = featureVersionOf(standIn->fallbackContentRef());
            // A fallback that names no version decides nothing, and the reference goes on to the
            // package number rule.
            if (!fallback.isEmpty()) {
                raise(result, fallback);
                continue;
            }
        }
        bool isNumber = false;
        // The name must be a decimal number as a whole: "12" gives package 12, "12a" is ignored.
        const int number = reference->path()->name().toInt(&isNumber, 10);
        if (packageManager && packageManager->isInitialized() && isNumber)
            packageNumbers.insert(number);
    }
    if (packageNumbers.empty())
        return;
    // No null test is needed: a number is inserted only when the manager exists and is
    // initialized.
    const auto& packages = packageManager->availablePackages();
    for (const int number : packageNumbers) {
        const auto package = packages.find(number);
        if (package != packages.end())
            raise(result, package->second.minJxvVersion);
    }
}

void FeatureVersionExtractor::checkNode(const std::shared_ptr<INode>& node, Version& result,
                                        CheckerList& pending) const
{
    if (pending.empty() || !node)
        return;
    auto kept = pending.begin();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        const Version& required = (*it)->requiredVersion();
        bool done = true;
        // A feature is dropped untested when it could not raise the result. If a node has just
        // raised it to 2018.1, a later entry for 2016.1 leaves the list without its checkers being
        // run.
        if (required.isEmpty() || (!result.isEmpty() && required <= result))
            done = true;
        else if ((*it)->isAffected(node))
            result = required;
        else
            done = false;
        if (!done) {
            // Surviving entries are moved forward over dropped ones, which keeps their order; the
            // test avoids moving an entry onto itself.
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
    }
    pending.erase(kept, pending.end());
    if (pending.empty())
        return;

    const auto hierarchy = node->hierarchy();
    if (!hierarchy)
        return;
    // The list is tested before each child because the recursion shrinks it; once it is empty the
    // remaining siblings need no visit.
    for (std::size_t index = 0; index < hierarchy->childCount() && !pending.empty(); ++index)
        checkNode(hierarchy->child(index), result, pending);
}

} // namespace JXV::worksheet::model
