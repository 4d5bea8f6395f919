#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/ISolutionItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Lexica/UniString.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// The colorizer is never replaced; the frame, once present, neither: both are copied into.
class JXV_TESSEL_EXPORT SolutionItem : public virtual ISolutionItem,
                                       public BaseItem,
                                       public Comparable<SolutionItem, INode>
{
public:
    static const std::string s_objectTypeID;

    SolutionItem();
    ~SolutionItem() override;

    const std::string& objectTypeID() const override;
    const QString& type() const override;

    QString incorrectSolutionsAsString() const override;
    void setIncorrectSolutionsAsString(const QString& text) override;
    std::shared_ptr<ISyllableColorizer> syllableColorizer() const override;
    std::shared_ptr<IVisualFrame> visualFrame() const override;

    void setSyllableColorizer(const std::shared_ptr<ISyllableColorizer>& colorizer);
    // Copied into the held frame, or adopted when the item has none.
    void setVisualFrame(const std::shared_ptr<IVisualFrame>& frame);
    void connectSignals();
    // An item that has no frame yet takes a copy of the other's, never the other's object.
    void assignFrom(const serialization::ISerializationObject* other) override;

    bool equals(const SolutionItem& other) const;

    using Comparable<SolutionItem, INode>::operator==;
    using Comparable<SolutionItem, INode>::operator!=;

private:
    UniString m_incorrectSolutions;
    FieldProperty<UniString> m_incorrectSolutionsProperty{this, "incorrectSolutionsAsString", m_incorrectSolutions};
    std::shared_ptr<ISyllableColorizer> m_colorizer;
    serialization::MemberProperty<&SolutionItem::m_colorizer, &SolutionItem::setSyllableColorizer>
        m_colorizerProperty{this, "syllableColorizer"};
    std::shared_ptr<IVisualFrame> m_visualFrame;
    serialization::MemberProperty<&SolutionItem::m_visualFrame, &SolutionItem::setVisualFrame>
        m_visualFrameProperty{this, "visualFrame"};
    nod::scoped_connection m_colorizerConnection;
    nod::scoped_connection m_visualFrameConnection;
    bool m_assigning = false;
};

// Makes "SOLUTION_ITEM" nodes with a frame from the registry's visual frame factory.
class JXV_TESSEL_EXPORT SolutionItemFactory : public AbstractItemFactory
{
public:
    explicit SolutionItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~SolutionItemFactory() override;

    // Throws the lookup's BaseException when no visual frame factory is registered.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
