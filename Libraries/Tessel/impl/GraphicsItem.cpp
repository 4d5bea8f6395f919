/*
 * Implements a picture node made of three owned parts: a content wrapper that finds the picture, a
 * pipeline of effects and a frame. The parts are created once and later receive values by
 * assignment, so their change signals stay connected to the item's own. Whether the picture has an
 * alpha channel is worked out when it is first needed and remembered until the picture is replaced
 * or the effects are reset; that answer drives the show-as-transparent setting. While the item
 * takes another's values, a flag makes it copy the snapping anchors instead of sharing them.
 */
#include <Tessel/impl/GraphicsItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/ContentLog.h>
#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/impl/ImageEffectsPipeline.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/PictureAlpha.h>
#include <Tessel/impl/SnappingAnchor.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <algorithm>

namespace JXV::worksheet::model {

const QString IGraphicsItem::NODE_TYPE_ID = QStringLiteral("GRAPHICS_ITEM");
const std::string GraphicsItem::s_objectTypeID = "GraphicsItem";
// Returned by reference wherever no picture can be had, so it has to outlive the calls that hand
// it out.
const QImage GraphicsItem::s_emptyDummyImage;

namespace {

// The text of a reference's location for the log, "<undefined>" without one.
QString locationOf(const std::shared_ptr<content::IContentRef>& reference)
{
    const auto path = reference ? reference->path() : nullptr;
    return path ? path->toString() : QStringLiteral("<undefined>");
}

// Marks the item as taking another's values for as long as it lives.
class AssigningScope
{
public:
    explicit AssigningScope(bool& flag) : m_flag(flag) { m_flag = true; }
    AssigningScope(const AssigningScope&) = delete;
    AssigningScope& operator=(const AssigningScope&) = delete;
    // Runs on an exception as well, so a failed assignment does not leave the item copying anchors
    // from then on.
    ~AssigningScope() { m_flag = false; }

private:
    bool& m_flag;
};

QString addressOf(const void* object)
{
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(object), 0, 16);
}

} // namespace

// The three parts must exist before their signals are connected. The setters never exchange these
// objects, so connecting here once is enough.
GraphicsItem::GraphicsItem(std::shared_ptr<ILegacyContentSerializer> legacyContentSerializer)
    : BaseItem(NoGeneratorMode),
      m_keepProportionsChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_legacyContentSerializer(legacyContentSerializer),
      m_frame(std::make_shared<ItemFrame>()),
      m_effectsPipeline(std::make_shared<ImageEffectsPipeline>()),
      m_contentWrapper(std::make_shared<ContentWrapper>())
{
    connectFrameSignal();
    connectEffectsPipelineSignal();
    connectContentWrapperSignal();
}

GraphicsItem::~GraphicsItem() = default;

const std::string& GraphicsItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& GraphicsItem::type() const
{
    return IGraphicsItem::NODE_TYPE_ID;
}

std::shared_ptr<IContentWrapper> GraphicsItem::contentWrapper() const
{
    return m_contentWrapper;
}

void GraphicsItem::setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper)
{
    if (wrapper && wrapper != m_contentWrapper)
        *m_contentWrapper = *wrapper;
}

std::shared_ptr<content::IImageContent> GraphicsItem::content() const
{
    return std::dynamic_pointer_cast<content::IImageContent>(m_contentWrapper->baseContent());
}

// A missing content throws before anything is changed. The crop belonged to the previous picture
// and is reset, and the alpha answer is marked as unknown after the new content is in place, so
// that the transparency rule judges the new picture. The change signal is held back until all of
// this is done.
void GraphicsItem::setBaseImage(std::shared_ptr<content::IContent> content, const std::string& variantID)
{
    if (!content)
        JXV_THROW(BaseException, "setBaseImage needs a content");
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    m_effectsPipeline->resetCropEffect();
    if (!variantID.empty())
        m_contentWrapper->setVariant(variantID, std::string(DRAWING_STYLE_SWITCH));
    m_contentWrapper->setContent(content);
    m_alphaUndetermined = true;
    applyShowAsTransparentRule(content.get());
}

void GraphicsItem::removeBaseImage()
{
    m_contentWrapper->setContent(nullptr);
    m_effectsPipeline->resetCropEffect();
    m_effectsPipeline->setShowAsTransparent(false);
    baseImageRemovedSignal->emit();
}

const QImage& GraphicsItem::baseImage() const
{
    return untransformedImage();
}

QSize GraphicsItem::baseImageSize() const
{
    const QImage& image = untransformedImage();
    return image.isNull() ? QSize(0, 0) : image.size();
}

// Loading the picture stores the answer as a side effect. If no picture can be loaded, the
// previous answer is returned and the mark stays, so the next call tries again.
bool GraphicsItem::hasNativeAlphaChannel() const
{
    if (m_alphaUndetermined)
        untransformedImage();
    return m_hasNativeAlpha;
}

void GraphicsItem::setHasNativeAlphaChannel(bool hasAlpha) const
{
    m_hasNativeAlpha = hasAlpha;
    m_alphaUndetermined = false;
}

bool GraphicsItem::keepProportions() const
{
    return m_keepProportions;
}

void GraphicsItem::setKeepProportions(bool keep)
{
    if (m_keepProportions == keep)
        return;
    m_keepProportions = keep;
    m_keepProportionsChangedSignal->emit();
    changedSignal().emit();
}

Signals::Signal<>& GraphicsItem::keepProportionsChangedSignal()
{
    return *m_keepProportionsChangedSignal;
}

std::shared_ptr<IItemFrame> GraphicsItem::frame() const
{
    return m_frame;
}

// Copies the values into the item's own frame, so pointers handed out by frame() and the
// connection to its signal stay valid. Null and the own frame are ignored.
void GraphicsItem::setFrame(const std::shared_ptr<IItemFrame>& frame)
{
    if (frame && frame != m_frame)
        *m_frame = *frame;
}

std::shared_ptr<IImageEffectsPipeline> GraphicsItem::effectsPipeline() const
{
    return m_effectsPipeline;
}

void GraphicsItem::setEffectsPipeline(const std::shared_ptr<IImageEffectsPipeline>& pipeline)
{
    if (pipeline && pipeline != m_effectsPipeline)
        *m_effectsPipeline = *pipeline;
}

const IGraphicsItem::AnchorList& GraphicsItem::snappingAnchors() const
{
    return m_snappingAnchors;
}

// Drops the old connections, then listens to the new anchors, which are shared with the caller.
// Null entries are left out, so a, null, b becomes a, b. Given the item's own list, it keeps the
// anchors and just connects again.
void GraphicsItem::setSnappingAnchors(const AnchorList& anchors)
{
    while (!m_anchorConnections.empty())
        m_anchorConnections.pop_back();
    if (&anchors != &m_snappingAnchors) {
        AnchorList kept;
        kept.reserve(anchors.size());
        std::copy_if(anchors.begin(), anchors.end(), std::back_inserter(kept), [](const auto& anchor) { return anchor; });
        m_snappingAnchors = std::move(kept);
    }
    m_anchorConnections.reserve(m_snappingAnchors.size());
    for (const auto& anchor : m_snappingAnchors)
        m_anchorConnections.emplace_back(forwardChanges(anchor->changedSignal(), *this));
    changedSignal().emit();
}

// During an assignment the anchors belong to the other item; sharing them would let a later change
// to one item's anchor alter both. Otherwise the given pointers are taken as they are.
void GraphicsItem::takeAnchors(const AnchorList& anchors)
{
    if (!m_assigning) {
        setSnappingAnchors(anchors);
        return;
    }
    AnchorList copies;
    copies.reserve(anchors.size());
    for (const auto& anchor : anchors) {
        if (!anchor)
            continue;
        auto copy = std::make_shared<SnappingAnchor>();
        *copy = *anchor;
        copies.push_back(std::move(copy));
    }
    setSnappingAnchors(copies);
}

void GraphicsItem::resetEffectsToDefault()
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    m_effectsPipeline->reset();
    setKeepProportions(true);
    *m_frame = ItemFrame();
    m_alphaUndetermined = true;
    applyShowAsTransparentRule(content().get());
    // Sent while the delayer still holds the change signal, so listeners to the reset find the
    // effects, proportions and frame already at their defaults.
    effectsResetSignal->emit();
}

bool GraphicsItem::areEffectsOnDefault() const
{
    static const ItemFrame defaultFrame;
    // The alpha question may have to load the picture, so it comes after the two cheaper checks.
    // The cast selects the frame's comparison with a serialization object.
    return m_keepProportions && *m_frame == static_cast<const serialization::ISerializationObject&>(defaultFrame) &&
           !m_effectsPipeline->hasSomethingToReset(!hasNativeAlphaChannel()) && !shape()->hasRotation();
}

// The shape is taken out of the property comparison because it includes the position, and is then
// compared on its own without it. If "shape" is the sole difference, the shapes decide; any other
// differing property makes the items unequal.
bool GraphicsItem::equalsIgnoringPosition(const IGraphicsItem& other) const
{
    const auto* item = dynamic_cast<const GraphicsItem*>(&other);
    if (!item)
        return false;
    std::vector<std::string> differing = differingProperties(*item, false);
    std::erase(differing, std::string("shape"));
    return differing.empty() && shape()->equalsIgnoringPosition(*item->shape());
}

// Gives the picture before any effects. Without a reference, or with references that lead to no
// content, the empty image is returned; the first case is logged for debugging, the second as a
// warning, since a picture was expected there.
const QImage& GraphicsItem::untransformedImage() const
{
    const auto original = m_contentWrapper->originalContentRef();
    const auto fallback = original ? nullptr : m_contentWrapper->fallbackContentRef();
    if (!original && !fallback) {
        JXV_CONTENT_DEBUG("untransformedImage", QStringLiteral("No content set - using empty image instead"));
        return s_emptyDummyImage;
    }
    if (!m_contentWrapper->baseContent()) {
        logUnresolvedReferences();
        return s_emptyDummyImage;
    }
    // This just logs the case; which content is used has already been settled by the wrapper's
    // baseContent().
    if (!original || !original->isAvailable())
        JXV_CONTENT_DEBUG("untransformedImage", QStringLiteral("[%1] Using fallback content").arg(addressOf(this)));
    try {
        const auto picture = content();
        if (!picture)
            return s_emptyDummyImage;
        const QImage& image = picture->data();
        // The pixels are at hand here, so an open alpha question is answered along the way. An
        // answer already known, or set from outside, is kept.
        if (m_alphaUndetermined)
            setHasNativeAlphaChannel(keepsAlphaChannel(image));
        return image;
    } catch (...) {
        // A picture that cannot be read shows as none; the alpha answer stays as it was.
        return s_emptyDummyImage;
    }
}

void GraphicsItem::logUnresolvedReferences() const
{
    JXV_CONTENT_WARN("untransformedImage",
                     QStringLiteral("[%1] No content resolved - using empty image instead").arg(addressOf(this)));
    JXV_CONTENT_WARN("untransformedImage",
                     QStringLiteral("  - Primary reference: ") + locationOf(m_contentWrapper->originalContentRef()));
    JXV_CONTENT_WARN("untransformedImage",
                     QStringLiteral("  - Secondary reference: ") + locationOf(m_contentWrapper->fallbackContentRef()));
}

// Follows the alpha channel alone and ignores the content's metadata, unlike
// applyShowAsTransparentRule().
void GraphicsItem::updateShowAsTransparentProperty()
{
    m_alphaUndetermined = true;
    m_effectsPipeline->setShowAsTransparent(hasNativeAlphaChannel());
}

// The metadata can turn the setting on but not off: a picture without alpha whose entry is true is
// shown as transparent, and one with alpha stays so even if the entry is false.
void GraphicsItem::applyShowAsTransparentRule(const content::IContent* content)
{
    m_effectsPipeline->setShowAsTransparent(hasNativeAlphaChannel());
    const QString key = QString::fromLatin1(SHOW_TRANSPARENT);
    if (content && content->hasMetaData(key) && content->getMetaDataValue(key).toBool())
        m_effectsPipeline->setShowAsTransparent(true);
}

void GraphicsItem::adjustTo(const INode& other)
{
    {
        const AssigningScope assigning(m_assigning);
        AbstractNode::adjustTo(other);
    }
    // Runs after the scope above has ended, so the item no longer counts as being assigned.
    initAfterDeserialization();
}

void GraphicsItem::assignFrom(const serialization::ISerializationObject* other)
{
    const AssigningScope assigning(m_assigning);
    BaseItem::assignFrom(other);
}

void GraphicsItem::initAfterDeserialization()
{
    // The item does not keep the serializer alive; once it is gone, no fallback content is
    // created.
    if (const auto serializer = m_legacyContentSerializer.lock())
        serializer->createFallbackContentIfNecessary(m_contentWrapper, nullptr);
}

void GraphicsItem::connectFrameSignal()
{
    m_frameConnection = forwardChanges(m_frame->changedSignal(), *this);
}

void GraphicsItem::connectEffectsPipelineSignal()
{
    m_effectsPipelineConnection = forwardChanges(m_effectsPipeline->changedSignal(), *this);
}

void GraphicsItem::connectContentWrapperSignal()
{
    m_contentWrapperConnection = forwardChanges(m_contentWrapper->changedSignal(), *this);
}

bool GraphicsItem::equals(const GraphicsItem& other) const
{
    return BaseItem::equals(other) && nodeProperties::equal(*this, other);
}

// An object without this property's key empties the list instead of leaving the earlier anchors in
// place. With the key, an array or null goes on to the general reading and anything else is a type
// error. JSON that is not an object is passed on unchecked.
void GraphicsItem::AnchorListProperty::fromJson(const serialization::JsonPointer& path,
                                                const serialization::Json& json,
                                                serialization::DeSerializer* deserializer)
{
    if (json.is_object()) {
        const auto member = json.find(name());
        if (member == json.end()) {
            set({});
            return;
        }
        // Only an array or null is a list of anchors here, never a single value or an object's members.
        if (!member->is_array() && !member->is_null())
            serialization::throwTypeError(*member, "array");
    }
    serialization::SerializationProperty<AnchorList>::fromJson(path, json, deserializer);
}

} // namespace JXV::worksheet::model
