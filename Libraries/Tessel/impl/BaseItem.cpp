/*
 * Holds the state common to worksheet items: editing flags, font, shape, an optional replacement
 * image and an optional behaviour record. Changes meet in changedSignal(): plain values go through
 * setAndNotify, while sub-objects have their own signals relayed to it. Font and shape exist for
 * the item's whole life and take new values in place, so their relays stay attached. The behaviour
 * record and the image come and go, and their connections are made and cut together with them.
 * Questions about the page and about solutions are answered by walking the hierarchy, upwards or
 * downwards.
 */
#include <Tessel/BaseItem.h>

#include <Tessel/IDocumentPage.h>
#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HeldFontProperties.h>
#include <Tessel/impl/ItemShape.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/ReplacementImage.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Core/Signals/SignalDelayer.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::worksheet::model {

BaseItem::BaseItem(SupportedDrillforgeMode mode) : m_generatorMode(mode)
{
    // Both are made here and never replaced; most items' are never listened to.
    auto font = std::make_shared<FontProperties>();
    m_fontPropertiesRelay.relay(*font, *this);
    m_baseFontProperties = std::move(font);
    auto shape = std::make_shared<ItemShape>();
    m_shapeRelay.relay(*shape, *this);
    m_shape = std::move(shape);
}

BaseItem::~BaseItem() = default;

bool BaseItem::autoGenerateResults() const
{
    return m_autoGenerateResults;
}

// Stored and written for every mode, also where no generator is supported.
void BaseItem::setAutoGenerateResults(bool value)
{
    setAndNotify(m_autoGenerateResults, value, changedSignal());
}

bool BaseItem::isResultGeneratorActive() const
{
    // The flag alone does not decide: it is stored for every mode, so with ManualModeOnly a set
    // flag still gives false.
    return isResultGeneratorSupported() && autoGenerateResults();
}

IItem::SupportedDrillforgeMode BaseItem::supportedGeneratorMode() const
{
    return m_generatorMode;
}

bool BaseItem::isResultGeneratorSupported() const
{
    const SupportedDrillforgeMode mode = supportedGeneratorMode();
    return mode == ResultGeneratorOnly || mode == ManualModeAndResultGenerator;
}

bool BaseItem::isManualModeSupported() const
{
    const SupportedDrillforgeMode mode = supportedGeneratorMode();
    return mode == ManualModeOnly || mode == ManualModeAndResultGenerator;
}

// Visits the direct children in index order, skipping nodes that are no IItem; visit returns false
// to end the walk. Without a hierarchy there are no visits.
template <class Visit>
void BaseItem::forEachChildItem(Visit&& visit) const
{
    const auto hierarchy = this->hierarchy();
    if (!hierarchy)
        return;
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index)
        if (const auto item = std::dynamic_pointer_cast<IItem>(hierarchy->child(index)))
            if (!visit(*item))
                return;
}

bool BaseItem::hasSolutions() const
{
    // An active generator of its own is enough. Otherwise the children are asked in turn, and the
    // first one that has solutions ends the walk.
    if (isResultGeneratorSupported() && isResultGeneratorActive())
        return true;
    bool found = false;
    forEachChildItem([&found](const IItem& child) {
        found = child.hasSolutions();
        return !found;
    });
    return found;
}

QList<QString> BaseItem::solutions() const
{
    // Only children contribute, in child order; an item whose own generator is active adds nothing
    // itself, so hasSolutions() can be true while this list is empty.
    QList<QString> result;
    forEachChildItem([&result](const IItem& child) {
        result += child.solutions();
        return true;
    });
    return result;
}

bool BaseItem::invisibleAtStartInZapt() const
{
    return m_behavior && m_behavior->invisibleAtStart();
}

void BaseItem::setInvisibleAtStartInZapt(bool value)
{
    setBehaviorFlag(value, &ZaptBehavior::setInvisibleAtStart);
}

Signals::Signal<>& BaseItem::invisibleAtStartInZaptChangedSignal()
{
    return m_invisibleAtStartChangedSignal.get();
}

bool BaseItem::visibilityToggleInZapt() const
{
    return m_behavior && m_behavior->visibilityToggle();
}

void BaseItem::setVisibilityToggleInZapt(bool value)
{
    setBehaviorFlag(value, &ZaptBehavior::setVisibilityToggle);
}

Signals::Signal<>& BaseItem::visibilityToggleInZaptChangedSignal()
{
    return m_visibilityToggleChangedSignal.get();
}

bool BaseItem::draggableInZapt() const
{
    return m_behavior && m_behavior->draggable();
}

void BaseItem::setDraggableInZapt(bool value)
{
    setBehaviorFlag(value, &ZaptBehavior::setDraggable);
}

Signals::Signal<>& BaseItem::draggableInZaptChangedSignal()
{
    return m_draggableChangedSignal.get();
}

// The record forwards the flag's change; a record left with three false flags goes.
void BaseItem::setBehaviorFlag(bool value, void (ZaptBehavior::*set)(bool))
{
    if (value) {
        // The record and its connections must exist before the flag is set, or the change would
        // have no listener to carry it to the item's signals.
        addMissingBehavior();
        ((*m_behavior).*set)(true);
        return;
    }
    if (!m_behavior)
        return;
    ((*m_behavior).*set)(false);
    // Only after the setter: its change signal still needs the connections that the removal cuts.
    removeObsoleteBehavior();
}

void BaseItem::triggerInvalidation()
{
    m_invalidationSignal.emit();
}

Signals::Signal<>& BaseItem::invalidationSignal()
{
    return m_invalidationSignal.get();
}

std::shared_ptr<IDocumentPage> BaseItem::page() const
{
    const auto hierarchy = this->hierarchy();
    const std::shared_ptr<INode> parent = hierarchy ? hierarchy->parent() : nullptr;
    // Climbs one parent at a time: an item nested in another item on a page asks that item, whose
    // parent is the page. A detached item, or a parent that is neither page nor item, gives null.
    if (auto page = std::dynamic_pointer_cast<IDocumentPage>(parent))
        return page;
    if (const auto item = std::dynamic_pointer_cast<IItem>(parent))
        return item->page();
    return nullptr;
}

PropertyValue BaseItem::findPropertyValue(const std::string& key) const
{
    return nodeProperties::scalar(*this, key);
}

PropertyValue BaseItem::findPropertyValue(const ComponentAddress& address, const std::string& key) const
{
    return nodeProperties::addressed(*this, address, key);
}

bool BaseItem::hasSubObject(const ComponentAddress& address) const
{
    return nodeProperties::hasSubObject(*this, address);
}

std::int32_t BaseItem::creationDocVersion() const
{
    return m_creationDocVersion;
}

void BaseItem::setCreationDocVersion(std::int32_t version)
{
    setAndNotify(m_creationDocVersion, version, changedSignal());
}

bool BaseItem::editable() const
{
    return m_editable;
}

void BaseItem::setEditable(bool value)
{
    setAndNotify(m_editable, value, changedSignal());
}

bool BaseItem::selectable() const
{
    return m_selectable;
}

void BaseItem::setSelectable(bool value)
{
    setAndNotify(m_selectable, value, changedSignal());
}

bool BaseItem::renderInForeground() const
{
    return m_renderInForeground;
}

void BaseItem::setRenderInForeground(bool value)
{
    setAndNotify(m_renderInForeground, value, changedSignal());
}

std::int32_t BaseItem::selectedSubItemNo() const
{
    return m_selectedSubItemNo;
}

void BaseItem::setSelectedSubItemNo(std::int32_t number)
{
    setAndNotify(m_selectedSubItemNo, number, changedSignal());
}

std::optional<ZaptBehavior> BaseItem::behavior() const
{
    if (!m_behavior)
        return std::nullopt;
    return *m_behavior;
}

void BaseItem::setBehavior(const std::optional<ZaptBehavior>& behavior)
{
    // Up to three flags may change below, each forwarding to the change signal, so the delayer is
    // held across them.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    if (behavior) {
        // The values are then assigned into the held record rather than a new one, which keeps its
        // three connections.
        addMissingBehavior();
        *m_behavior = *behavior;
    } else if (m_behavior) {
        // Each flag reports its own change; the record goes with the last one.
        setInvisibleAtStartInZapt(false);
        // With just the first flag set, the call above has already dropped the record, and this
        // one and the next return at the null check without a signal.
        setVisibilityToggleInZapt(false);
        setDraggableInZapt(false);
    }
}

void BaseItem::addMissingBehavior()
{
    if (m_behavior)
        return;
    m_behavior = std::make_unique<ZaptBehavior>();
    // The reference to itemSignal may outlive this call because each argument is a member of the
    // item. Listeners of the single flag are notified before the general change signal is emitted.
    const auto forward = [this](const Signals::Signal<>& from, Signals::LazySignal<>& itemSignal) {
        return from.connect([this, &itemSignal] {
            itemSignal.emit();
            changedSignal().emit();
        });
    };
    m_invisibleAtStartConnection = forward(m_behavior->invisibleAtStartChangedSignal(), m_invisibleAtStartChangedSignal);
    m_visibilityToggleConnection = forward(m_behavior->visibilityToggleChangedSignal(), m_visibilityToggleChangedSignal);
    m_draggableConnection = forward(m_behavior->draggableChangedSignal(), m_draggableChangedSignal);
}

void BaseItem::removeObsoleteBehavior()
{
    if (!m_behavior || m_behavior->invisibleAtStart() || m_behavior->visibilityToggle() || m_behavior->draggable())
        return;
    m_invisibleAtStartConnection.disconnect();
    m_visibilityToggleConnection.disconnect();
    m_draggableConnection.disconnect();
    m_behavior.reset();
}

std::shared_ptr<IReplacementImage> BaseItem::replacementImage() const
{
    return m_replacementImage;
}

void BaseItem::setReplacementImage(const std::shared_ptr<IReplacementImage>& image)
{
    if (image == m_replacementImage)
        return;
    if (!image) {
        resetReplacementImage();
        return;
    }
    // An image already held is overwritten, not exchanged, so pointers given out by
    // replacementImage() stay current and the connection stays in place. Nothing is emitted here;
    // a change reaches the item through the held image's own signal.
    if (m_replacementImage) {
        *m_replacementImage = *image;
        return;
    }
    // The first image is kept as the caller's own object, so later edits the caller makes to it
    // show up in this item.
    m_replacementImage = image;
    m_replacementImageConnection = forwardChanges(m_replacementImage->changedSignal(), *this);
    changedSignal().emit();
}

void BaseItem::adoptReplacementImage(const std::shared_ptr<IReplacementImage>& image)
{
    // A private copy is needed only while no image is held, as setReplacementImage() would then
    // share the caller's object. Otherwise that method copies by itself, and null clears the
    // image.
    if (image && !m_replacementImage) {
        auto own = std::make_shared<ReplacementImage>();
        *own = *image;
        setReplacementImage(own);
        return;
    }
    setReplacementImage(image);
}

void BaseItem::resetReplacementImage()
{
    if (!m_replacementImage)
        return;
    // Cut first, so an image that lives on elsewhere no longer reports to this item; the emission
    // comes last, when replacementImage() is already null.
    m_replacementImageConnection.disconnect();
    m_replacementImage.reset();
    changedSignal().emit();
}

void BaseItem::setReplacementImageData(const std::shared_ptr<QByteArray>& data)
{
    if (!data)
        return;
    if (!m_replacementImage)
        setReplacementImage(std::make_shared<ReplacementImage>());
    m_replacementImage->setImageData(*data);
}

std::shared_ptr<IFontProperties> BaseItem::baseFontProperties() const
{
    return m_baseFontProperties;
}

void BaseItem::setBaseFontProperties(const std::shared_ptr<IFontProperties>& properties)
{
    copyIntoHeldFont(m_baseFontProperties, properties);
}

bool BaseItem::readBaseFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                             serialization::DeSerializer& reader)
{
    return readIntoHeldFont(*m_baseFontProperties, path, json, reader);
}

bool BaseItem::readShapeInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                serialization::DeSerializer& reader)
{
    // Reading in place needs the concrete type; a shape of another class gives false, and nothing
    // is read.
    auto* held = dynamic_cast<ItemShape*>(m_shape.get());
    return held && serialization::readInPlace(reader, typeid(IItemShape), path, json, *held);
}

std::shared_ptr<IItemShape> BaseItem::shape() const
{
    return m_shape;
}

void BaseItem::setShape(const std::shared_ptr<IItemShape>& shape)
{
    // Null and the held object itself are ignored; shape() keeps returning the same object
    // throughout.
    if (shape && shape != m_shape)
        *m_shape = *shape;
}

bool BaseItem::equals(const AbstractNode& other) const
{
    // Compares by value; the supported generator mode and the signals take no part.
    const auto* item = dynamic_cast<const BaseItem*>(&other);
    if (!item)
        return false;
    // One image against none is unequal. Past this line both sides have one or neither has, so
    // testing one side is enough before dereferencing both.
    if (static_cast<bool>(m_replacementImage) != static_cast<bool>(item->m_replacementImage))
        return false;
    if (m_replacementImage && *m_replacementImage != *item->m_replacementImage)
        return false;
    if (*m_baseFontProperties != *item->m_baseFontProperties)
        return false;
    if (!(*m_shape == *item->m_shape))
        return false;
    if (m_autoGenerateResults != item->m_autoGenerateResults || m_creationDocVersion != item->m_creationDocVersion ||
        m_editable != item->m_editable || m_selectable != item->m_selectable ||
        m_renderInForeground != item->m_renderInForeground || m_selectedSubItemNo != item->m_selectedSubItemNo)
        return false;
    if (static_cast<bool>(m_behavior) != static_cast<bool>(item->m_behavior))
        return false;
    return !m_behavior || (m_behavior->invisibleAtStart() == item->m_behavior->invisibleAtStart() &&
                           m_behavior->visibilityToggle() == item->m_behavior->visibilityToggle() &&
                           m_behavior->draggable() == item->m_behavior->draggable());
}

void BaseItem::connectBaseFontPropertiesSignal()
{
    if (auto* const font = dynamic_cast<AbstractChangedSignaler*>(m_baseFontProperties.get()))
        m_fontPropertiesRelay.relay(*font, *this);
}

void BaseItem::connectShapeSignal()
{
    if (auto* const shape = dynamic_cast<AbstractChangedSignaler*>(m_shape.get()))
        m_shapeRelay.relay(*shape, *this);
}

} // namespace JXV::worksheet::model
