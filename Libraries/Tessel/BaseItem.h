// BaseItem, what every item has: shape, base font, replacement image, behaviour record and plain settings.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/IItemShape.h>
#include <Tessel/IReplacementImage.h>
#include <Tessel/TesselExport.h>
#include <Tessel/ZaptBehavior.h>

#include <Plinth/AbstractNode.h>

#include <Serialization/SerializationProperty.h>

#include <Core/Signals/LazySignal.h>
#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace JXV::worksheet::model {

// What every item has: its shape, its base font properties, an optional replacement image, the
// optional companion behaviour record and five plain settings. A concrete kind derives from its
// kind interface, from BaseItem (passing its generator mode) and from Comparable, declares its own
// properties after these and calls equals from its own comparison.
//
// Unlike the document and its pages, an item emits its change signal while its base keys are read,
// whenever a read value differs from the held one.
class JXV_TESSEL_EXPORT BaseItem : public virtual IItem, public AbstractNode
{
public:
    ~BaseItem() override;

    bool autoGenerateResults() const override;
    void setAutoGenerateResults(bool value) override;
    bool isResultGeneratorActive() const override;
    SupportedDrillforgeMode supportedGeneratorMode() const override;
    bool isResultGeneratorSupported() const override;
    bool isManualModeSupported() const override;
    bool hasSolutions() const override;
    QList<QString> solutions() const override;

    bool invisibleAtStartInZapt() const override;
    void setInvisibleAtStartInZapt(bool value) override;
    Signals::Signal<>& invisibleAtStartInZaptChangedSignal() override;
    bool visibilityToggleInZapt() const override;
    void setVisibilityToggleInZapt(bool value) override;
    Signals::Signal<>& visibilityToggleInZaptChangedSignal() override;
    bool draggableInZapt() const override;
    void setDraggableInZapt(bool value) override;
    Signals::Signal<>& draggableInZaptChangedSignal() override;

    void triggerInvalidation() override;
    Signals::Signal<>& invalidationSignal() override;
    std::shared_ptr<IDocumentPage> page() const override;

    PropertyValue findPropertyValue(const std::string& key) const override;
    PropertyValue findPropertyValue(const ComponentAddress& address, const std::string& key) const override;
    bool hasSubObject(const ComponentAddress& address) const override;

    std::int32_t creationDocVersion() const;
    void setCreationDocVersion(std::int32_t version);
    bool editable() const;
    void setEditable(bool value);
    bool selectable() const;
    void setSelectable(bool value);
    bool renderInForeground() const;
    void setRenderInForeground(bool value);
    // Not stored with the document.
    std::int32_t selectedSubItemNo() const;
    void setSelectedSubItemNo(std::int32_t number);

    std::optional<ZaptBehavior> behavior() const;
    // Emits the item's change signal at most once, at the end.
    void setBehavior(const std::optional<ZaptBehavior>& behavior);
    // Creates a record with three false flags when there is none; emits nothing.
    void addMissingBehavior();
    // Drops a record whose flags are all false; emits nothing.
    void removeObsoleteBehavior();

    std::shared_ptr<IReplacementImage> replacementImage() const;
    // Another image while one is held: its values are copied into the held one.
    void setReplacementImage(const std::shared_ptr<IReplacementImage>& image);
    void resetReplacementImage();
    // Creates an empty replacement image first when there is none. A null pointer does nothing.
    void setReplacementImageData(const std::shared_ptr<QByteArray>& data);

    // Never empty. The setters copy the values into the held object, which keeps its identity.
    std::shared_ptr<IFontProperties> baseFontProperties() const;
    void setBaseFontProperties(const std::shared_ptr<IFontProperties>& properties);
    std::shared_ptr<IItemShape> shape() const;
    void setShape(const std::shared_ptr<IItemShape>& shape);

    // The base comparison of every kind; the generator mode takes no part.
    bool equals(const AbstractNode& other) const;

    void connectBaseFontPropertiesSignal();
    void connectShapeSignal();

protected:
    explicit BaseItem(SupportedDrillforgeMode mode);

private:
    void setBehaviorFlag(bool value, void (ZaptBehavior::*set)(bool));
    // Reading and assigning from another item never make two items share one image.
    void adoptReplacementImage(const std::shared_ptr<IReplacementImage>& image);
    // Reading fills the held shape and font properties where it can, instead of copying new ones.
    bool readBaseFontPropertiesInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                       serialization::DeSerializer& reader);
    bool readShapeInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                          serialization::DeSerializer& reader);
    // Visits the child items in order while visit returns true.
    template <class Visit>
    void forEachChildItem(Visit&& visit) const;

    Signals::LazySignal<> m_invisibleAtStartChangedSignal;
    Signals::LazySignal<> m_visibilityToggleChangedSignal;
    Signals::LazySignal<> m_draggableChangedSignal;
    Signals::LazySignal<> m_invalidationSignal;
    SupportedDrillforgeMode m_generatorMode;

    // The setters run when a document is read (a kind's override among them), so reading signals.
    bool m_autoGenerateResults = false;
    serialization::MemberProperty<&BaseItem::m_autoGenerateResults, &BaseItem::setAutoGenerateResults>
        m_autoGenerateResultsProperty{this, "autoGenerateResults"};
    std::int32_t m_creationDocVersion = -70;
    serialization::MemberProperty<&BaseItem::m_creationDocVersion, &BaseItem::setCreationDocVersion>
        m_creationDocVersionProperty{this, "creationDocVersion"};
    bool m_editable = true;
    serialization::MemberProperty<&BaseItem::m_editable, &BaseItem::setEditable>
        m_editableProperty{this, "editable"};
    bool m_selectable = true;
    serialization::MemberProperty<&BaseItem::m_selectable, &BaseItem::setSelectable>
        m_selectableProperty{this, "selectable"};
    bool m_renderInForeground = false;
    serialization::MemberProperty<&BaseItem::m_renderInForeground, &BaseItem::setRenderInForeground>
        m_renderInForegroundProperty{this, "renderInForeground"};
    std::int32_t m_selectedSubItemNo = -1;

    // Held apart: in place it would make every item too large for the allocator's small blocks.
    std::unique_ptr<ZaptBehavior> m_behavior;
    struct BehaviorAccess
    {
        BaseItem* item;
        std::optional<ZaptBehavior> get() const { return item->behavior(); }
        void set(const std::optional<ZaptBehavior>& value) const { item->setBehavior(value); }
    };
    serialization::SerializationProperty<std::optional<ZaptBehavior>, BehaviorAccess> m_behaviorProperty{
        this, "behavior", BehaviorAccess{this}};
    nod::scoped_connection m_invisibleAtStartConnection;
    nod::scoped_connection m_visibilityToggleConnection;
    nod::scoped_connection m_draggableConnection;

    std::shared_ptr<IReplacementImage> m_replacementImage;
    // A document without the key has no image.
    serialization::MemberProperty<&BaseItem::m_replacementImage, &BaseItem::adoptReplacementImage>
        m_replacementImageProperty{this, "replacementImage", 0, 1};
    nod::scoped_connection m_replacementImageConnection;

    ChangeRelay m_fontPropertiesRelay;
    std::shared_ptr<IFontProperties> m_baseFontProperties;
    serialization::HeldObjectProperty<&BaseItem::m_baseFontProperties, &BaseItem::setBaseFontProperties,
                                      &BaseItem::readBaseFontPropertiesInPlace>
        m_baseFontPropertiesProperty{this, "baseFontProperties"};

    ChangeRelay m_shapeRelay;
    std::shared_ptr<IItemShape> m_shape;
    serialization::HeldObjectProperty<&BaseItem::m_shape, &BaseItem::setShape, &BaseItem::readShapeInPlace>
        m_shapeProperty{this, "shape"};
};

} // namespace JXV::worksheet::model
