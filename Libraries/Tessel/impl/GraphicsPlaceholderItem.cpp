/*
 * Keeps a picture fitted into a placeholder's frame and tells listeners when the picture changes.
 * The frame is the item's shape, the picture is the base item of the held content, and the methods
 * reach it through picture(). Signals from shape and content lead to updateContentShape, one from
 * the picture's wrapper to onBaseContentChanged. Snapping anchors are worked out from the picture
 * on each request and not stored here.
 */
#include <Tessel/impl/GraphicsPlaceholderItem.h>

#include <Tessel/ICropEffect.h>
#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/table/ShapeConversion.h>

#include <Core/BaseException.h>

namespace JXV::worksheet::model {

const std::string GraphicsPlaceholderItem::s_objectTypeID = "GraphicsPlaceholderItem";

namespace {

// Marks an assignment for as long as the scope lives, also when an exception ends it. The flag
// goes back to false, not to its earlier value, so scopes on one flag must not nest.
struct PlaceholderAssigningScope
{
    explicit PlaceholderAssigningScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~PlaceholderAssigningScope() { m_flag = false; }
    bool& m_flag;
};

} // namespace

GraphicsPlaceholderItem::GraphicsPlaceholderItem(std::shared_ptr<tableX::TableXGraphicsContent> content)
    : BaseItem(NoGeneratorMode), m_content(std::move(content))
{
}

GraphicsPlaceholderItem::~GraphicsPlaceholderItem()
{
    // The slots capture this, so they are cut before any member goes. Left to the members' own
    // destruction they would be cut after m_content is released, because m_content is declared
    // later and so destroyed first.
    m_baseContentConnection.disconnect();
    m_contentConnection.disconnect();
    m_shapeConnection.disconnect();
}

const std::string& GraphicsPlaceholderItem::objectTypeID() const
{
    return s_objectTypeID;
}

const QString& GraphicsPlaceholderItem::type() const
{
    return IGraphicsPlaceholderItem::NODE_TYPE_ID;
}

bool GraphicsPlaceholderItem::equals(const IGraphicsPlaceholderItem& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool GraphicsPlaceholderItem::operator==(const IGraphicsPlaceholderItem& other) const
{
    return equals(other);
}

bool GraphicsPlaceholderItem::operator!=(const IGraphicsPlaceholderItem& other) const
{
    return !(*this == other);
}

std::shared_ptr<GraphicsItem> GraphicsPlaceholderItem::picture() const
{
    if (!m_content)
        return nullptr;
    return std::dynamic_pointer_cast<GraphicsItem>(m_content->baseItem());
}

void GraphicsPlaceholderItem::setBaseImage(std::shared_ptr<content::IContent> image, const std::string& variant)
{
    const auto item = picture();
    if (!item)
        JXV_THROW(BaseException, "The graphics placeholder has no picture item to take a base image");
    item->setBaseImage(std::move(image), variant);
    // Refitted before the signal, so listeners find the picture already in the frame.
    updateContentShape();
    m_contentChangedSignal->emit();
}

void GraphicsPlaceholderItem::setContent(std::shared_ptr<tableX::TableXGraphicsContent> content)
{
    if (content == m_content)
        return;
    m_content = std::move(content);
    updateContentConnections();
    updateContentShape();
    m_contentChangedSignal->emit();
}

std::shared_ptr<tableX::TableXGraphicsContent> GraphicsPlaceholderItem::content() const
{
    return m_content;
}

Signals::Signal<>& GraphicsPlaceholderItem::contentChangedSignal() const
{
    return *m_contentChangedSignal;
}

void GraphicsPlaceholderItem::updateContentShape()
{
    if (!m_content || !shape())
        return;
    m_content->setShape(tableX::toShape(shape()), tableX::HAlignment::Center, tableX::VAlignment::Center);
}

void GraphicsPlaceholderItem::fitToContentShape()
{
    if (!m_content || !shape())
        return;
    tableX::applyShape(m_content->shape(), shape());
}

void GraphicsPlaceholderItem::initializeConnections()
{
    m_shapeConnection.disconnect();
    if (const auto itemShape = shape())
        m_shapeConnection = itemShape->changedSignal().connect([this] { updateContentShape(); });
    updateContentConnections();
}

// The connections belong to the content and wrapper held during the call, so setContent and
// initAfterDeserialization call this once m_content is in its new state. Both are cut first, which
// leaves none behind when there is no content or no picture.
void GraphicsPlaceholderItem::updateContentConnections()
{
    m_contentConnection.disconnect();
    if (m_content)
        m_contentConnection = m_content->shapeUpdateRequestedSignal().connect([this] { updateContentShape(); });
    m_baseContentConnection.disconnect();
    const auto item = picture();
    if (item && item->contentWrapper())
        m_baseContentConnection = item->contentWrapper()->connectBaseContentChanged(
            [this](const std::shared_ptr<content::IBasicContent>& baseContent) { onBaseContentChanged(baseContent); });
}

void GraphicsPlaceholderItem::onBaseContentChanged(const std::shared_ptr<content::IBasicContent>& baseContent)
{
    // A picture that lost its base content is unlocked, and before the signal, so listeners
    // already read the new lock state.
    if (!baseContent)
        setContentLocked(false);
    m_contentChangedSignal->emit();
}

// Setter of the "content" property for reading and assigning; m_assigning tells the two apart.
// Reading adopts the pointer. Assigning writes into the content already held, which keeps that
// object and its connections, or clones when there is none; a null content falls through and
// empties the placeholder.
void GraphicsPlaceholderItem::takeContent(const std::shared_ptr<tableX::TableXGraphicsContent>& content)
{
    // Assigning copies the other placeholder's content into our own, so two never share one.
    if (m_assigning && content && content != m_content) {
        if (m_content) {
            m_content->assignFrom(content.get());
        } else {
            m_content = std::dynamic_pointer_cast<tableX::TableXGraphicsContent>(content->clone());
        }
        return;
    }
    m_content = content;
}

void GraphicsPlaceholderItem::assignFrom(const serialization::ISerializationObject* other)
{
    const PlaceholderAssigningScope assigning(m_assigning);
    BaseItem::assignFrom(other);
}

void GraphicsPlaceholderItem::initAfterDeserialization()
{
    BaseItem::initAfterDeserialization();
    updateContentConnections();
    updateContentShape();
}

bool GraphicsPlaceholderItem::hasSnappingAnchors() const
{
    const auto item = picture();
    const auto itemShape = shape();
    if (!item || !itemShape)
        return false;
    if (itemShape->hasRotation())
        return false;
    // A frame without area gives no scale to re-express the anchors with.
    if (itemShape->width() <= 0 || itemShape->height() <= 0)
        return false;
    // No pipeline or no crop effect counts as uncropped; a crop to part of the image rules the
    // anchors out.
    if (const auto pipeline = item->effectsPipeline()) {
        const auto crop = pipeline->cropEffect();
        if (crop && !crop->matchesFullImage())
            return false;
    }
    return !item->snappingAnchors().empty();
}

std::vector<std::shared_ptr<ISnappingAnchor>>
GraphicsPlaceholderItem::snappingAnchors(ISnappingAnchor::ConnectionType type) const
{
    std::vector<std::shared_ptr<ISnappingAnchor>> anchors;
    // Passing this also proves that m_content is set, since picture() is empty without it, and
    // that the item shape has the width and height the divisions below need.
    if (!hasSnappingAnchors())
        return anchors;
    const auto item = picture();
    const tableX::Shape frame = tableX::toShape(shape());
    const tableX::Shape contentShape = m_content->shape();
    // Content size over frame size: a content as wide as the frame gives scaleX 1.
    const double scaleX = contentShape.rectangle.width() / frame.rectangle.width();
    const double scaleY = contentShape.rectangle.height() / frame.rectangle.height();
    const auto pipeline = item->effectsPipeline();
    const bool mirrorX = pipeline && pipeline->mirrorHorizontally();
    const bool mirrorY = pipeline && pipeline->mirrorVertically();
    for (const auto& anchor : item->snappingAnchors()) {
        if (!anchor)
            continue;
        const auto anchorType = anchor->connectionType();
        // An anchor marked combined passes for every requested type; a request for combined itself
        // returns the combined ones alone.
        if (anchorType != type && anchorType != ISnappingAnchor::combined)
            continue;
        anchors.push_back(anchor->mirroredAndScaled(mirrorX, mirrorY, scaleX, scaleY));
    }
    return anchors;
}

bool GraphicsPlaceholderItem::isContentLocked() const
{
    return m_contentLocked;
}

void GraphicsPlaceholderItem::setContentLocked(bool locked)
{
    m_contentLocked = locked;
}

void GraphicsPlaceholderItem::resetContentLockedToDefault()
{
    setContentLocked(false);
}

} // namespace JXV::worksheet::model
