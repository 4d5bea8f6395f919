#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IGraphicsPlaceholderItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

class GraphicsItem;

// Writes "$(type)" "GraphicsPlaceholderItem", the base item's keys, "content" (left out when there is
// none) and "contentLocked". Every change of the item shape and every refit request of the content
// fits the picture into the frame, centred both ways. Reading or assigning gives the placeholder a
// content of its own.
class JXV_TESSEL_EXPORT GraphicsPlaceholderItem : public virtual IGraphicsPlaceholderItem,
                                                  public BaseItem,
                                                  public Comparable<GraphicsPlaceholderItem, INode>
{
public:
    using NodeInterface = IGraphicsPlaceholderItem;

    static const std::string s_objectTypeID;

    // No connections and no fit yet: the factory calls initializeConnections, reading
    // initAfterDeserialization.
    explicit GraphicsPlaceholderItem(std::shared_ptr<tableX::TableXGraphicsContent> content);
    ~GraphicsPlaceholderItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    bool equals(const IGraphicsPlaceholderItem& other) const override;
    bool operator==(const IGraphicsPlaceholderItem& other) const override;
    bool operator!=(const IGraphicsPlaceholderItem& other) const override;
    void setBaseImage(std::shared_ptr<content::IContent> image, const std::string& variant) override;
    void setContent(std::shared_ptr<tableX::TableXGraphicsContent> content) override;
    std::shared_ptr<tableX::TableXGraphicsContent> content() const override;
    Signals::Signal<>& contentChangedSignal() const override;
    void fitToContentShape() override;
    bool hasSnappingAnchors() const override;
    std::vector<std::shared_ptr<ISnappingAnchor>> snappingAnchors(ISnappingAnchor::ConnectionType type) const override;
    bool isContentLocked() const override;
    void setContentLocked(bool locked) override;
    void resetContentLockedToDefault() override;

    // The content is fitted into the item shape, centred both ways.
    void updateContentShape();
    void updateContentConnections();
    void initializeConnections();

    void assignFrom(const serialization::ISerializationObject* other) override;
    void initAfterDeserialization() override;

    using Comparable<GraphicsPlaceholderItem, INode>::operator==;
    using Comparable<GraphicsPlaceholderItem, INode>::operator!=;

private:
    std::shared_ptr<GraphicsItem> picture() const;
    void takeContent(const std::shared_ptr<tableX::TableXGraphicsContent>& content);
    void onBaseContentChanged(const std::shared_ptr<content::IBasicContent>& baseContent);

    std::shared_ptr<Signals::Signal<>> m_contentChangedSignal = std::make_shared<Signals::Signal<>>();
    bool m_assigning = false;
    // Declared so that destruction drops the base-content, the content and the shape connection in
    // this order.
    nod::scoped_connection m_shapeConnection;
    nod::scoped_connection m_contentConnection;
    nod::scoped_connection m_baseContentConnection;

    std::shared_ptr<tableX::TableXGraphicsContent> m_content;
    serialization::SerializationProperty<std::shared_ptr<tableX::TableXGraphicsContent>> m_propYcontent{
        this, "content", [this] { return m_content; },
        [this](const std::shared_ptr<tableX::TableXGraphicsContent>& content) { takeContent(content); }};
    bool m_contentLocked = false;
    FieldProperty<bool> m_propYcontentLocked{this, "contentLocked", m_contentLocked};
};

} // namespace JXV::worksheet::model
