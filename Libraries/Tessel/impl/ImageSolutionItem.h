/*
 * Declares a worksheet item for a correct solution image and its incorrect alternatives, plus the
 * factory that creates it. Stored values are paired with property objects that give them their
 * document keys; the frame and the wrappers are read back through setters, which keep the item's
 * rules. Scoped connections tie the change signals of these parts to the item, and a weak
 * reference to the content-reference factory serves wrappers added later.
 */
#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Drillforge/Color.h>
#include <Tessel/IImageSolutionItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Content/IContentRefFactory.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

// The frame and the correct image's wrapper are never replaced, only copied into; the incorrect
// images' wrappers are adopted as given and registered with the item's content-reference collector.
class JXV_TESSEL_EXPORT ImageSolutionItem : public virtual IImageSolutionItem,
                                            public BaseItem,
                                            public Comparable<ImageSolutionItem, INode>
{
public:
    static const std::string s_objectTypeID;

    ImageSolutionItem();
    ~ImageSolutionItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    // True while the correct image's wrapper resolves to a content.
    bool hasSolutions() const override;

    std::shared_ptr<IContentWrapper> solutionImageWrapper() const override;
    // Copies the values of the given wrapper; the pointer returned by solutionImageWrapper stays
    // the same.
    void setSolutionImageWrapper(std::shared_ptr<IContentWrapper> wrapper) override;
    const WrapperList& incorrectSolutionImageWrappers() const override;
    // Replaces the whole list and emits one change signal of its own at the end, even when the new
    // list equals the old one.
    void setIncorrectSolutionImageWrappers(const WrapperList& wrappers) override;
    // Shares the given wrapper with the caller, so later edits through the caller's pointer show
    // up in this item.
    void addIncorrectSolutionWrapper(std::shared_ptr<IContentWrapper> wrapper) override;
    std::shared_ptr<IContentWrapper> addNewIncorrectSolutionWrapper() override;
    std::shared_ptr<IItemFrame> frame() const override;
    QColor previewColor() const override;
    void setPreviewColor(const QColor& color) override;
    int previewRadius() const override;
    void setPreviewRadius(int radius) override;

    // Kept weakly and handed to every wrapper.
    void setContentRefFactory(const std::shared_ptr<content::IContentRefFactory>& factory);
    void setFrame(const std::shared_ptr<IItemFrame>& frame);
    // Needed again only if the frame object itself were replaced, which setFrame avoids.
    void connectFrameSignal();
    void connectSolutionImageWrapperSignal();
    // Takes copies of the other item's incorrect wrappers, never the other's objects.
    void assignFrom(const serialization::ISerializationObject* other) override;

    bool equals(const ImageSolutionItem& other) const;

    using Comparable<ImageSolutionItem, INode>::operator==;
    using Comparable<ImageSolutionItem, INode>::operator!=;

private:
    // Setter behind the list property; adopts or copies the elements depending on m_assigning.
    void setWrapperList(const WrapperList& wrappers);

    // The same colour as DEFAULT_PREVIEW_COLOR, #F9EAB6; the two have to be changed together.
    Color m_previewColor{249, 234, 182, 255};
    // Declared after the field it is bound to, as members are initialised in declaration order.
    FieldProperty<Color> m_previewColorProperty{this, "previewColor", m_previewColor};
    int m_previewRadius = 1000;
    FieldProperty<int> m_previewRadiusProperty{this, "previewRadius", m_previewRadius};
    // Created in the constructor and never null afterwards, since setFrame ignores null.
    std::shared_ptr<IItemFrame> m_frame;
    serialization::MemberProperty<&ImageSolutionItem::m_frame, &ImageSolutionItem::setFrame> m_frameProperty{this,
                                                                                                           "frame"};
    std::shared_ptr<IContentWrapper> m_solutionImageWrapper;
    serialization::MemberProperty<&ImageSolutionItem::m_solutionImageWrapper, &ImageSolutionItem::setSolutionImageWrapper>
        m_solutionImageWrapperProperty{this, "solutionImageWrapper"};
    // Holds no null element; m_incorrectWrapperConnections has one entry per element, in the same
    // order.
    WrapperList m_incorrectWrappers;
    // Goes through setWrapperList instead of the public setter, so that assigning from another
    // item copies its wrappers.
    serialization::SerializationProperty<WrapperList> m_incorrectWrappersProperty{
        this, "incorrectSolutionImageWrappers", [this] { return m_incorrectWrappers; },
        [this](const WrapperList& wrappers) { setWrapperList(wrappers); }, 0, serialization::EmptyList::AsArray};
    // Does not keep the factory alive; once it is gone, lock() gives null and new wrappers are not
    // rebound.
    std::weak_ptr<content::IContentRefFactory> m_contentRefFactory;
    // The scoped connections end with the item, so a frame or wrapper still held elsewhere cannot
    // signal into a destroyed item.
    nod::scoped_connection m_frameConnection;
    nod::scoped_connection m_solutionImageWrapperConnection;
    std::vector<nod::scoped_connection> m_incorrectWrapperConnections;
    // True only while assignFrom runs.
    bool m_assigning = false;
};

// Makes "IMAGESOLUTION_ITEM" nodes bound to the registry's content-reference factory.
class JXV_TESSEL_EXPORT ImageSolutionItemFactory : public AbstractItemFactory
{
public:
    explicit ImageSolutionItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~ImageSolutionItemFactory() override;

    // Returns null for a type other than the item's own.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
