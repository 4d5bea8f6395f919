#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IGraphicsItem.h>
#include <Tessel/ILegacyContentSerializer.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

// Writes "$(type)" "GraphicsItem". The frame, the effects pipeline and the content wrapper are made
// by the constructor and only ever copied into, so listeners stay connected through reading and
// assignment; a missing "snappingAnchors" reads as no anchors. Assigning from another item copies its
// anchors, so two items never share one.
class JXV_TESSEL_EXPORT GraphicsItem : public virtual IGraphicsItem,
                                       public BaseItem,
                                       public Comparable<GraphicsItem, INode>
{
public:
    using NodeInterface = IGraphicsItem;

    static const std::string s_objectTypeID;
    // What every path without a picture returns.
    static const QImage s_emptyDummyImage;
    // The content metadata that asks for a picture to be shown transparent, and the variant switch
    // of a picture's drawing styles.
    static constexpr const char* SHOW_TRANSPARENT = "Show Transparent";
    static constexpr const char* DRAWING_STYLE_SWITCH = "DRAWING_STYLE_SWITCH";

    explicit GraphicsItem(std::shared_ptr<ILegacyContentSerializer> legacyContentSerializer);
    ~GraphicsItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    std::shared_ptr<IContentWrapper> contentWrapper() const override;
    void setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper) override;
    std::shared_ptr<content::IImageContent> content() const override;
    void setBaseImage(std::shared_ptr<content::IContent> content, const std::string& variantID) override;
    void removeBaseImage() override;
    const QImage& baseImage() const override;
    QSize baseImageSize() const override;
    bool hasNativeAlphaChannel() const override;
    void setHasNativeAlphaChannel(bool hasAlpha) const override;
    bool keepProportions() const override;
    void setKeepProportions(bool keep) override;
    Signals::Signal<>& keepProportionsChangedSignal() override;
    std::shared_ptr<IItemFrame> frame() const override;
    void setFrame(const std::shared_ptr<IItemFrame>& frame);
    std::shared_ptr<IImageEffectsPipeline> effectsPipeline() const override;
    void setEffectsPipeline(const std::shared_ptr<IImageEffectsPipeline>& pipeline);
    const AnchorList& snappingAnchors() const override;
    void setSnappingAnchors(const AnchorList& anchors) override;
    void resetEffectsToDefault() override;
    bool areEffectsOnDefault() const override;
    bool equalsIgnoringPosition(const IGraphicsItem& other) const override;

    // The picture the content holds, by reference; determines the alpha answer when it is open.
    const QImage& untransformedImage() const;
    // Marks the alpha answer open and sets the show-as-transparent switch to it.
    void updateShowAsTransparentProperty();

    void adjustTo(const INode& other) override;
    void assignFrom(const serialization::ISerializationObject* other) override;
    // Lets the legacy content serializer give the wrapper a stand-in when its content is missing.
    void initAfterDeserialization() override;

    void connectFrameSignal();
    void connectEffectsPipelineSignal();
    void connectContentWrapperSignal();

    bool equals(const GraphicsItem& other) const;

    using Comparable<GraphicsItem, INode>::operator==;
    using Comparable<GraphicsItem, INode>::operator!=;

private:
    // A missing key reads as the empty list; anything but an array or null is refused.
    class AnchorListProperty : public serialization::SerializationProperty<AnchorList>
    {
    public:
        using serialization::SerializationProperty<AnchorList>::SerializationProperty;
        void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer* deserializer) override;
    };

    // The switch follows the picture's own alpha channel, or is on when content asks for it.
    void applyShowAsTransparentRule(const content::IContent* content);
    void logUnresolvedReferences() const;
    // Reading adopts the anchors read; assignment copies the other item's.
    void takeAnchors(const AnchorList& anchors);

    std::shared_ptr<Signals::Signal<>> m_keepProportionsChangedSignal;
    std::weak_ptr<ILegacyContentSerializer> m_legacyContentSerializer;
    mutable bool m_alphaUndetermined = true;
    mutable bool m_hasNativeAlpha = false;
    bool m_assigning = false;
    nod::scoped_connection m_frameConnection;
    nod::scoped_connection m_effectsPipelineConnection;
    nod::scoped_connection m_contentWrapperConnection;

    bool m_keepProportions = true;
    FieldProperty<bool> m_propYkeepProportions{this, "keepProportions", m_keepProportions};
    std::shared_ptr<IItemFrame> m_frame;
    serialization::MemberProperty<&GraphicsItem::m_frame, &GraphicsItem::setFrame> m_propYframe{this, "frame"};
    std::shared_ptr<IImageEffectsPipeline> m_effectsPipeline;
    serialization::MemberProperty<&GraphicsItem::m_effectsPipeline, &GraphicsItem::setEffectsPipeline>
        m_propYeffectsPipeline{this, "effectsPipeline"};
    std::shared_ptr<IContentWrapper> m_contentWrapper;
    serialization::MemberProperty<&GraphicsItem::m_contentWrapper, &GraphicsItem::setContentWrapper>
        m_propYcontentWrapper{this, "contentWrapper"};
    AnchorList m_snappingAnchors;
    AnchorListProperty m_propYsnappingAnchors{
        this, "snappingAnchors", [this] { return m_snappingAnchors; }, [this](const AnchorList& anchors) { takeAnchors(anchors); }};
    std::vector<nod::scoped_connection> m_anchorConnections;
};

} // namespace JXV::worksheet::model
