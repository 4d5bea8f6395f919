/*
 * Finds the basic content an item shows and reports when it changes. The source is the original
 * reference while it is available, else the fallback; update() starts there, descends through
 * nested variant switches by the remembered choices, and hands the end of the chain to
 * setBaseContent(). Setters of references and variants, and the references' own signals, lead back
 * to update(), which rebuilds the switch lists that the variant methods read. References come from
 * a factory held weakly, so a path can be stored first and resolved once setContentRefFactory()
 * supplies one.
 */
#include <Tessel/impl/ContentWrapper.h>

#include <Tessel/ILegacyContentSerializer.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <optional>

namespace JXV::worksheet::model {

const std::string ContentWrapper::s_objectTypeID = "ContentWrapper";

static const serialization::SerializationFactoryRegistrator<ContentWrapper> ContentWrapperSerializationFactoryRegistrator;

namespace {

constexpr const char* kSource = "impl/ContentWrapper";

bool sameReference(const std::shared_ptr<content::IContentRef>& held, const std::shared_ptr<content::IContentRef>& other)
{
    if (!held)
        return !other;
    return held->isEqual(other);
}

bool isValid(const std::shared_ptr<content::IContentRef>& reference)
{
    return reference && reference->isAvailable();
}

std::string pathText(const std::shared_ptr<FileSystem::IPath>& path)
{
    return path ? path->toString().toStdString() : std::string();
}

} // namespace

ContentWrapper::ContentWrapper()
    : m_baseContentChangedSignal(std::make_shared<Signals::Signal<std::shared_ptr<content::IBasicContent>>>())
{
}

ContentWrapper::ContentWrapper(std::shared_ptr<content::IContentRefFactory> factory,
                               std::shared_ptr<content::IContentRef> original,
                               std::shared_ptr<content::IContentRef> fallback)
    : ContentWrapper()
{
    // The delegated constructor has already made the signal these setters emit on. With a non-null
    // original set first, the fallback leaves the content path alone.
    m_factory = factory;
    setOriginalContentRef(std::move(original));
    setFallbackContentRef(std::move(fallback));
}

ContentWrapper::~ContentWrapper() = default;

const std::string& ContentWrapper::objectTypeID() const
{
    return s_objectTypeID;
}

ContentWrapper& ContentWrapper::operator=(const IContentWrapper& other)
{
    // Only path, variant choices and file name are taken over; the original reference is made anew
    // from the path by this wrapper's own factory. The path goes first because resolving it lets
    // update() fill in choices, which the copied ones then replace.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setContentPath(other.contentPath());
    setUsedVariantIDs(other.usedVariantIDs());
    setFallbackFileName(other.fallbackFileName());
    return *this;
}

bool ContentWrapper::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool ContentWrapper::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

std::string ContentWrapper::contentPath() const
{
    return m_contentPath;
}

void ContentWrapper::setContentPath(const std::string& path)
{
    if (path == m_contentPath)
        return;
    m_contentPath = path;
    // Without a factory the text alone is kept, and setContentRefFactory() turns it into a
    // reference later.
    if (m_factory.expired())
        return;
    setOriginalContentRef(path.empty() ? nullptr : referenceFromPath(path));
}

const IContentWrapper::VariantMap& ContentWrapper::usedVariantIDs() const
{
    return m_usedVariantIDs;
}

void ContentWrapper::setUsedVariantIDs(const VariantMap& variants)
{
    if (variants == m_usedVariantIDs)
        return;
    m_usedVariantIDs = variants;
    changedSignal().emit();
    // Can alter the map again: missing choices are added, and an ID the switch does not know gives
    // way to its default.
    update();
}

std::map<std::string, std::string> ContentWrapper::sortedVariants() const
{
    return {m_usedVariantIDs.begin(), m_usedVariantIDs.end()};
}

void ContentWrapper::setSortedVariants(const std::map<std::string, std::string>& variants)
{
    setUsedVariantIDs(VariantMap(variants.begin(), variants.end()));
}

std::string ContentWrapper::fallbackFileName() const
{
    // While content is resolved, the name is derived from it and the stored name stays hidden.
    if (const auto base = baseContent())
        return ILegacyContentSerializer::createFallbackFileName(base).toStdString();
    return m_fallbackFileName;
}

void ContentWrapper::setFallbackFileName(const std::string& name)
{
    if (name == m_fallbackFileName)
        return;
    m_fallbackFileName = name;
    changedSignal().emit();
}

void ContentWrapper::setContentRefFactory(std::shared_ptr<content::IContentRefFactory> factory)
{
    m_factory = factory;
    // Completes a wrapper that was read before it had a factory.
    if (factory && !m_original && !m_contentPath.empty())
        setOriginalContentRef(referenceFromPath(m_contentPath));
}

void ContentWrapper::setContent(std::shared_ptr<content::IContent> content)
{
    setFallbackFileName(std::string());
    if (!content) {
        setOriginalContentRef(nullptr);
        setFallbackContentRef(nullptr);
        return;
    }
    std::optional<QString> originalPath;
    if (content->hasMetaData(QStringLiteral("originalPath")))
        originalPath = content->getMetaDataValue(QStringLiteral("originalPath")).toString();
    const auto dataPath = content->dataPath();
    const QString dataPathText = dataPath ? dataPath->toString() : QString();
    // With data at /tmp/a.png and originalPath /media/a.png, the original reference is made from
    // /media/a.png and the content itself becomes the fallback.
    if (originalPath && *originalPath != dataPathText) {
        // Known by the path it came from, standing in itself where that path does not resolve.
        const auto delayer = Signals::SignalDelayer::create(*m_baseContentChangedSignal);
        // If this path does not resolve, there may be no base content until the fallback is in
        // place; the delayer spans both steps.
        setOriginalContent(*originalPath);
        const auto factory = m_factory.lock();
        setFallbackContentRef(factory ? factory->createContentRef(content) : nullptr);
        return;
    }
    // Set before the fallback goes: with an available original, dropping the fallback touches
    // neither path nor base content.
    setOriginalContent(content);
    setFallbackContentRef(nullptr);
}

std::shared_ptr<content::IContentRef> ContentWrapper::originalContentRef() const
{
    return m_original;
}

content::ContentRefList ContentWrapper::referencesInUse() const
{
    // Presence decides, not availability: an unavailable original is still listed, though
    // topLevelContent() then turns to the fallback.
    if (m_original)
        return {m_original};
    if (m_fallback)
        return {m_fallback};
    return {};
}

void ContentWrapper::setOriginalContentRef(std::shared_ptr<content::IContentRef> reference)
{
    if (sameReference(m_original, reference))
        return;
    const content::ContentRefList previous = referencesInUse();
    m_originalAvailabilityConnection.disconnect();
    m_originalChangeConnection.disconnect();
    m_original = std::move(reference);
    if (m_original) {
        m_originalAvailabilityConnection =
            m_original->connectAvailabilityChanged([this](bool available) { onOriginalAvailabilityChanged(available); });
        m_originalChangeConnection = m_original->connectChanged([this](bool) { update(); });
    }
    const content::ContentRefList current = referencesInUse();
    refreshContentPathFromRefs();
    emitContentRefsChangedSignal(current, previous);
    update();
}

void ContentWrapper::setOriginalContent(std::shared_ptr<content::IContent> content)
{
    const auto factory = m_factory.lock();
    setOriginalContentRef(factory ? factory->createContentRef(content) : nullptr);
}

void ContentWrapper::setOriginalContent(const QString& path)
{
    setOriginalContentRef(referenceFromPath(path.toStdString()));
}

bool ContentWrapper::isReferencingUserContent() const
{
    if (!m_original)
        return true;
    const auto path = m_original->path();
    // Without a path the content cannot be found again: treated as the user's own.
    return !path || path->hasTag(QStringLiteral("USER"));
}

std::shared_ptr<content::IContentRef> ContentWrapper::fallbackContentRef() const
{
    return m_fallback;
}

void ContentWrapper::setFallbackContentRef(std::shared_ptr<content::IContentRef> reference)
{
    if (sameReference(m_fallback, reference))
        return;
    // Matches referencesInUse() when there is no original, the one case where it is reported
    // below.
    const content::ContentRefList previous = m_fallback ? content::ContentRefList{m_fallback} : content::ContentRefList{};
    m_fallbackChangeConnection.disconnect();
    m_fallback = std::move(reference);
    if (m_fallback)
        m_fallbackChangeConnection = m_fallback->connectChanged([this](bool) {
            // Checked when the change arrives, not when connecting, since the original may have
            // come or gone by then.
            if (!isValid(m_original))
                update();
        });
    if (!m_original) {
        refreshContentPathFromRefs();
        emitContentRefsChangedSignal(m_fallback ? content::ContentRefList{m_fallback} : content::ContentRefList{},
                                     previous);
    }
    // A held but unavailable original skips the block above and still gets here: path and listed
    // reference stay, while the base content comes from the fallback.
    if (!isValid(m_original))
        update();
}

std::shared_ptr<content::IBasicContent> ContentWrapper::baseContent() const
{
    // Only a weak pointer is kept, so this turns null without a signal once the content's last
    // owner lets go.
    return m_baseContent.lock();
}

nod::connection
ContentWrapper::connectBaseContentChanged(const std::function<void(std::shared_ptr<content::IBasicContent>)>& slot) const
{
    return m_baseContentChangedSignal->connect(slot);
}

std::size_t ContentWrapper::variantSwitchCount() const
{
    return m_variantSwitchIDs.size();
}

std::shared_ptr<content::IVariantContent> ContentWrapper::variantSwitch(const std::string& switchID) const
{
    std::shared_ptr<content::IContent> current = topLevelContent();
    auto variant = std::dynamic_pointer_cast<content::IVariantContent>(current);
    if (!variant)
        return nullptr;
    // Follows the chain recorded by update(). For switches a then b, asking for b takes one step
    // through the variant chosen at a; an ID not in the chain gives null.
    for (const std::string& entry : m_variantSwitchIDs) {
        if (entry == switchID)
            return variant;
        const auto used = m_usedVariantIDs.find(entry);
        current = used == m_usedVariantIDs.end() ? nullptr : variant->variantContent(used->second);
        variant = std::dynamic_pointer_cast<content::IVariantContent>(current);
        if (!variant)
            return nullptr;
    }
    return nullptr;
}

std::string ContentWrapper::variantSwitchID(std::size_t index) const
{
    if (index >= m_variantSwitchIDs.size())
        throwAt(kSource, std::to_string(__LINE__), "variantSwitchID", "Trying to access non-existing variant-switch");
    return m_variantSwitchIDs[index];
}

const std::vector<std::string>& ContentWrapper::variantSwitchIDs() const
{
    return m_variantSwitchIDs;
}

std::vector<std::string> ContentWrapper::variantIDs(std::size_t index) const
{
    if (index >= m_variantSwitchIDs.size())
        throwAt(kSource, std::to_string(__LINE__), "variantIDs",
                "Trying to access non-existing variant-switch #" + std::to_string(index));
    return variantIDs(m_variantSwitchIDs[index]);
}

std::vector<std::string> ContentWrapper::variantIDs(const std::string& switchID) const
{
    const auto found = m_variantIDsPerSwitch.find(switchID);
    // An unknown switch ID gives an empty list, while an index out of range throws.
    return found == m_variantIDsPerSwitch.end() ? std::vector<std::string>() : found->second;
}

void ContentWrapper::setVariant(const std::string& variantID, std::size_t index)
{
    if (index >= m_variantSwitchIDs.size())
        throwAt(kSource, std::to_string(__LINE__), "setVariant",
                "Trying to access non-existing variant-switch #" + std::to_string(index));
    setVariant(variantID, m_variantSwitchIDs[index]);
}

void ContentWrapper::setVariant(const std::string& variantID, const std::string& switchID)
{
    // Neither ID is checked here. update() replaces a variant the switch does not have, and a
    // choice for a switch outside the chain stays stored until the chain reaches it.
    m_usedVariantIDs[switchID] = variantID;
    changedSignal().emit();
    update();
}

void ContentWrapper::setVariants(const std::vector<std::string>& variantIDs)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // Each call rebuilds the chain, so index 1 means the second switch under the choice just made
    // for index 0. If that choice shortens the chain to one switch, the next call throws and the
    // earlier choice stays.
    for (std::size_t index = 0; index < variantIDs.size(); ++index)
        setVariant(variantIDs[index], index);
}

std::string ContentWrapper::usedVariantID(const std::string& switchID) const
{
    const auto found = m_usedVariantIDs.find(switchID);
    return found == m_usedVariantIDs.end() ? std::string() : found->second;
}

void ContentWrapper::setVariantData(const std::vector<std::string>& switchIDs, const std::vector<std::string>& variantIDs)
{
    // Pairs up to the shorter list; surplus entries are ignored. The switches are named, so they
    // need not be in the chain yet, and one update() at the end is enough.
    for (std::size_t index = 0; index < switchIDs.size() && index < variantIDs.size(); ++index)
        m_usedVariantIDs[switchIDs[index]] = variantIDs[index];
    update();
}

content::ContentRefList ContentWrapper::contentRefs() const
{
    return referencesInUse();
}

content::ContentWrapperList ContentWrapper::contentWrappers() const
{
    // Needs a wrapper owned by a shared_ptr; otherwise shared_from_this() throws.
    return {std::static_pointer_cast<const IContentWrapper>(shared_from_this())};
}

std::shared_ptr<content::IContent> ContentWrapper::topLevelContent() const
{
    if (isValid(m_original))
        return m_original->content();
    if (isValid(m_fallback))
        return m_fallback->content();
    return nullptr;
}

void ContentWrapper::update()
{
    // The two lists describe only the current chain; m_usedVariantIDs is not cleared, so choices
    // survive while no content is available.
    m_variantSwitchIDs.clear();
    m_variantIDsPerSwitch.clear();
    std::shared_ptr<content::IContent> current = topLevelContent();
    // A variant chain that leads back to itself would never end; each switch is walked once.
    while (const auto variant = std::dynamic_pointer_cast<content::IVariantContent>(current)) {
        const std::string switchID = variant->switchID();
        if (m_variantIDsPerSwitch.count(switchID))
            break;
        m_variantSwitchIDs.push_back(switchID);
        m_variantIDsPerSwitch[switchID] = variant->variantIDs();
        std::string chosen;
        if (const auto used = m_usedVariantIDs.find(switchID); used != m_usedVariantIDs.end()) {
            // With fr remembered and only de and en on offer, the default, say en, is taken and
            // replaces fr in the map.
            chosen = variant->hasVariant(used->second) ? used->second : variant->defaultVariantID();
        } else {
            if (isValid(m_original))
                chosen = variant->variantIDForPath(m_original->path());
            if (chosen.empty())
                chosen = variant->defaultVariantID();
        }
        // Stored, so the next update() finds a remembered choice and no longer consults the path.
        m_usedVariantIDs[switchID] = chosen;
        current = variant->variantContent(chosen);
    }
    setBaseContent(std::dynamic_pointer_cast<content::IBasicContent>(current));
}

void ContentWrapper::refreshContentPathFromRefs()
{
    const content::ContentRefList inUse = referencesInUse();
    // Nothing in use, or a reference without a path, makes the stored path empty.
    const std::string path = inUse.empty() ? std::string() : pathText(inUse.front()->path());
    if (path == m_contentPath)
        return;
    m_contentPath = path;
    changedSignal().emit();
}

void ContentWrapper::setBaseContent(std::shared_ptr<content::IBasicContent> content)
{
    const auto held = m_baseContent.lock();
    if (held && held == content)
        return;
    // An expired content counts as none, so going from there to none is silent.
    if (!held && !content)
        return;
    // Stored before the emission, so that listeners calling baseContent() get the new one.
    m_baseContent = content;
    m_baseContentChangedSignal->emit(content);
}

std::size_t ContentWrapper::variantSwitchNo(const std::string& switchID) const
{
    for (std::size_t index = 0; index < m_variantSwitchIDs.size(); ++index)
        if (m_variantSwitchIDs[index] == switchID)
            return index;
    throwAt(kSource, std::to_string(__LINE__), "variantSwitchNo",
            "Trying to access non-existing variant-switch '" + switchID + "'");
}

std::shared_ptr<content::IContentRef> ContentWrapper::referenceFromPath(const std::string& path) const
{
    const auto factory = m_factory.lock();
    if (!factory || path.empty())
        return nullptr;
    return factory->createContentRef(QString::fromStdString(path), nullptr);
}

void ContentWrapper::onOriginalAvailabilityChanged(bool available)
{
    if (available || m_fallback)
        return;
    const auto factory = m_factory.lock();
    const auto base = baseContent();
    // The content shown last stands in for its lost source: setFallbackContentRef() runs update(),
    // which resolves through it while the original is unavailable. This works only if the base
    // content has not been released yet.
    if (factory && base)
        setFallbackContentRef(factory->createBasicContentRef(base));
}

} // namespace JXV::worksheet::model
